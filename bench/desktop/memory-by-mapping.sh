#!/usr/bin/env bash
# Where a process's resident pages are: /proc/PID/smaps summed by what is mapped, in groups (toolkit,
# ICU, heap and anonymous, text and drawing, C/C++ runtime, GLib, fonts, X11/Wayland, the program,
# other), each with its resident (Rss) and anonymous kB and its largest files.
#     bench/desktop/memory-by-mapping.sh PID [FILES_PER_GROUP]
# FILES_PER_GROUP (default 4) names that many of each group's largest mappings; 0 prints groups only.
set -euo pipefail
pid=${1:?usage: memory-by-mapping.sh PID [FILES_PER_GROUP]}
files=${2:-4}
program=$(readlink "/proc/$pid/exe")

awk -v program="$program" -v files="$files" '
function group(path) {
    if (path == program) return "the program"
    if (path == "" || path ~ /^\[(heap|stack|anon)/) return "heap and anonymous"
    if (path ~ /^\[/) return "kernel ([vdso], [vvar])"
    if (path ~ /\.(ttf|otf|ttc|pcf|pcf\.gz)$|fontconfig\/.*cache|\.cache-[0-9]+$/) return "font files and caches"
    n = split(path, parts, "/"); base = parts[n]
    if (base ~ /^libicu/) return "ICU"
    if (base ~ /^lib(gtk|gdk|atk|atspi|gtk-layer-shell)/) return "GTK, GDK, ATK"
    if (base ~ /^lib(glib|gio|gobject|gmodule|gthread)-/) return "GLib, GIO, GObject"
    if (base ~ /^lib(harfbuzz|freetype|pango|cairo|pixman|fontconfig|fribidi|graphite2|thai|datrie|png|brotli|epoxy|gdk_pixbuf|rsvg|jpeg|tiff|webp|Lerc|jbig|deflate|zstd|lzma|z\.so)/) return "text, drawing, images"
    if (base ~ /^(libc\.so|libm\.so|libstdc\+\+|libgcc_s|ld-linux|libpthread|libdl|librt|libresolv)/) return "C and C++ runtime"
    if (base ~ /^lib(X|xcb|wayland|xkbcommon|ICE|SM)/) return "X11 and Wayland clients"
    if (base ~ /^locale-archive$|\.mo$|gconv/) return "locale data"
    return "other libraries and files"
}
/^[0-9a-f]+-[0-9a-f]+ / {
    path = ""
    for (i = 6; i <= NF; ++i) path = path (i > 6 ? " " : "") $i
    current = group(path)
    name = path == "" ? "(anonymous)" : path
    next
}
$1 == "Rss:" { rss[current] += $2; fileRss[current, name] += $2; seen[current, name] = 1; total += $2 }
$1 == "Anonymous:" { anon[current] += $2; totalAnon += $2 }
END {
    printf "%-28s %9s %9s\n", "group", "Rss kB", "Anon kB"
    count = 0
    for (g in rss) order[++count] = g
    for (i = 1; i <= count; ++i)          # largest first
        for (j = i + 1; j <= count; ++j)
            if (rss[order[j]] > rss[order[i]]) { t = order[i]; order[i] = order[j]; order[j] = t }
    for (i = 1; i <= count; ++i) {
        g = order[i]
        printf "%-28s %9d %9d\n", g, rss[g], anon[g]
        if (files == 0) continue
        m = 0
        delete names
        for (key in seen) { split(key, k, SUBSEP); if (k[1] == g) names[++m] = k[2] }
        for (a = 1; a <= m; ++a)
            for (b = a + 1; b <= m; ++b)
                if (fileRss[g, names[b]] > fileRss[g, names[a]]) { t = names[a]; names[a] = names[b]; names[b] = t }
        for (a = 1; a <= m && a <= files; ++a)
            if (fileRss[g, names[a]] > 0) {
                shown = names[a]; sub(/.*\//, "", shown)
                printf "    %-24s %9d\n", shown, fileRss[g, names[a]]
            }
    }
    printf "%-28s %9d %9d\n", "total", total, totalAnon
}' "/proc/$pid/smaps"
