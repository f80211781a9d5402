#include "platform/render/TextSetup.h"

#include "platform/foundation/UserLocale.h"
#include "platform/foundation/XmlText.h"
#include "platform/render/UnusedScaledFonts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fontconfig/fontconfig.h>
#include <pango/pangofc-fontmap.h>
#include <string>

namespace render {
namespace {

// Absurd sizes are pinned rather than refused: a NaN or non-positive size draws nothing visible, a
// huge one stays within what Pango's integer units hold.
double usableFontSize(double size) {
    if (!(size > 0.01)) {
        return 0.01;
    }
    return std::min(size, 4096.0);
}

double usableTracking(double tracking) {
    if (!std::isfinite(tracking)) {
        return 0;
    }
    return std::clamp(tracking, -1000.0, 1000.0);
}

int pangoWeight(swiftui::Font::Weight weight) {
    switch (weight) {
    case swiftui::Font::Weight::regular:
        return PANGO_WEIGHT_NORMAL;
    case swiftui::Font::Weight::medium:
        return PANGO_WEIGHT_MEDIUM;
    case swiftui::Font::Weight::semibold:
        return PANGO_WEIGHT_SEMIBOLD;
    case swiftui::Font::Weight::bold:
        return PANGO_WEIGHT_BOLD;
    }
    return PANGO_WEIGHT_NORMAL;
}

// Where fonts are cached, as the system's own configuration lists them on Debian; the caches make reading
// the font directories cheap.
constexpr const char* kCacheDirectories = R"(  <cachedir>/var/cache/fontconfig</cachedir>
  <cachedir prefix="xdg">fontconfig</cachedir>
  <cachedir>~/.fontconfig</cachedir>
)";

// Where fonts are found, likewise.
constexpr const char* kFontDirectories = R"(  <dir>/usr/share/fonts</dir>
  <dir>/usr/local/share/fonts</dir>
  <dir prefix="xdg">fonts</dir>
  <dir>~/.fonts</dir>
)";

// A configuration of the given directories and the caches, without any matching rules; nothing when it
// cannot be built.
FcConfig* buildConfiguration(const std::string& directories) {
    FcConfig* built = FcConfigCreate();
    if (built == nullptr) {
        return nullptr;
    }
    const std::string document =
        "<?xml version=\"1.0\"?>\n<fontconfig>\n" + directories + kCacheDirectories + "</fontconfig>\n";
    if (!FcConfigParseAndLoadFromMemory(built, reinterpret_cast<const FcChar8*>(document.c_str()), FcFalse) ||
        !FcConfigBuildFonts(built)) {
        FcConfigDestroy(built);
        return nullptr;
    }
    return built;
}

// Every font the system has, without the system's matching rules. Those rules (some thirty files,
// parsed at start, then applied to every font request) alias generic family names and set rendering
// defaults; the text set-up names its face and sets its own rendering options, so they change nothing
// drawn, and skipping them saves about a fifth of a gallery run's work. Fallback for characters the face
// lacks still searches every font. Nothing when the configuration cannot be built: then the system's
// is used.
FcConfig* fontConfiguration() {
    static FcConfig* const configuration = []() -> FcConfig* {
        FcConfig* built = buildConfiguration(kFontDirectories);
        // Made the process's default too, before any font map exists: Pango's first font map starts
        // a thread that loads the default configuration, which is then already there. (The desktop
        // host's toolkit finds every font there too.)
        if (built != nullptr) {
            FcConfigSetCurrent(built);
        }
        return built;
    }();
    return configuration;
}

// Inter's own directories as a configuration of their own, and the characters every Inter face has.
// Pango sorts a configuration's fonts for every font size and weight a run asks for, and a text that
// Inter covers draws from Inter alone whatever else is installed; so such texts are laid out against
// Inter's few dozen faces rather than the system's hundreds (CJK, Arabic, the printer's Type 1
// fonts...): a Latin gallery neither sorts nor opens another script's fonts. Nothing when Inter is not
// found: every text then goes to the whole set.
struct InterFaces {
    FcConfig* configuration = nullptr;
    FcCharSet* coverage = nullptr;
};

const InterFaces& interFaces() {
    static const InterFaces faces = []() -> InterFaces {
        FcConfig* everything = fontConfiguration();
        if (everything == nullptr) {
            return {};
        }
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("Inter"));
        FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_CHARSET, nullptr);
        FcFontSet* found = FcFontList(everything, pattern, objects);
        FcObjectSetDestroy(objects);
        FcPatternDestroy(pattern);
        if (found == nullptr) {
            return {};
        }
        std::string directories;
        FcCharSet* coverage = nullptr;
        for (int i = 0; i < found->nfont; ++i) {
            FcChar8* file = nullptr;
            FcCharSet* characters = nullptr;
            if (FcPatternGetString(found->fonts[i], FC_FILE, 0, &file) != FcResultMatch ||
                FcPatternGetCharSet(found->fonts[i], FC_CHARSET, 0, &characters) != FcResultMatch) {
                continue;
            }
            const std::string_view path(reinterpret_cast<const char*>(file));
            const std::string directory =
                "  <dir>" + foundation::xmlEscaped(path.substr(0, path.rfind('/') + 1)) + "</dir>\n";
            if (directories.find(directory) == std::string::npos) {
                directories += directory;
            }
            FcCharSet* common =
                coverage == nullptr ? FcCharSetCopy(characters) : FcCharSetIntersect(coverage, characters);
            if (coverage != nullptr) {
                FcCharSetDestroy(coverage);
            }
            coverage = common;
        }
        FcFontSetDestroy(found);
        FcConfig* configuration = directories.empty() ? nullptr : buildConfiguration(directories);
        if (configuration == nullptr || coverage == nullptr) {
            if (configuration != nullptr) {
                FcConfigDestroy(configuration);
            }
            if (coverage != nullptr) {
                FcCharSetDestroy(coverage);
            }
            return {};
        }
        return {configuration, coverage};
    }();
    return faces;
}

// Whether Inter has every character of `text`, so that laying it out against the whole font set would
// take every glyph from Inter too. Control characters are left to the whole set, as is text that is not
// valid UTF-8.
bool drawnByInterAlone(std::string_view text) {
    const FcCharSet* coverage = interFaces().coverage;
    if (coverage == nullptr) {
        return false;
    }
    const char* position = text.data();
    const char* const end = text.data() + text.size();
    while (position < end) {
        const gunichar character = g_utf8_get_char_validated(position, end - position);
        if (character == static_cast<gunichar>(-1) || character == static_cast<gunichar>(-2) ||
            character < 0x20 || (character >= 0x7f && character < 0xa0) ||
            !FcCharSetHasChar(coverage, character)) {
            return false;
        }
        position = g_utf8_next_char(position);
    }
    return true;
}

// The user's first language, the one texts are most likely in ("ja", "zh_TW").
const std::string& userLanguage() {
    static const std::string language = foundation::userLanguages().front();
    return language;
}

// The face, then one face for each script Inter lacks (fonts-noto-cjk, fonts-noto-ui-core, and DejaVu
// Sans for Hebrew), named so that fallback neither depends on the order fonts were installed in nor
// lands on a serif, looped or Rashi face of the script (without the system's rules fontconfig has no
// notion of "sans"). The UI faces keep line heights close to Inter's. The shared CJK font's variant
// follows the user's language, so Han characters take the forms that language writes. Fontconfig
// still searches every other font after these. Each family named makes every fallback sort dearer
// (about a fifth of a gallery run's instructions for these five), so the list stays this short.
const char* fontFamilies() {
    static const std::string families = [] {
        const std::string& language = userLanguage();
        const auto startsWith = [&language](std::string_view prefix) {
            return language.rfind(prefix, 0) == 0;
        };
        std::string cjk = "Noto Sans CJK JP";
        if (startsWith("ko")) {
            cjk = "Noto Sans CJK KR";
        } else if (startsWith("zh_HK") || startsWith("zh_MO")) {
            cjk = "Noto Sans CJK HK";
        } else if (startsWith("zh_TW") || startsWith("zh_Hant")) {
            cjk = "Noto Sans CJK TC";
        } else if (startsWith("zh")) {
            cjk = "Noto Sans CJK SC";
        }
        return "Inter," + cjk + ",Noto Sans Arabic UI,DejaVu Sans,Noto Sans Devanagari UI,Noto Sans Thai UI";
    }();
    return families.c_str();
}

PangoFontMap* newFontMap(FcConfig* configuration) {
    PangoFontMap* fontMap = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    if (configuration != nullptr && PANGO_IS_FC_FONT_MAP(fontMap)) {
        pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(fontMap), configuration);
    }
    return fontMap;
}

class ThreadTextContext {
public:
    explicit ThreadTextContext(FcConfig* configuration)
        : fontMap_(newFontMap(configuration)), context_(pango_font_map_create_context(fontMap_)) {
        pango_cairo_font_map_set_resolution(PANGO_CAIRO_FONT_MAP(fontMap_), 72);
        pango_cairo_context_set_resolution(context_, 72);
        pango_context_set_round_glyph_positions(context_, FALSE);

        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        pango_cairo_context_set_font_options(context_, options);
        cairo_font_options_destroy(options);

        // The language picks language-specific forms in shared fonts (Han characters in Japanese or in
        // Chinese); the direction of each paragraph still comes from its own text.
        pango_context_set_language(context_, pango_language_from_string(userLanguage().c_str()));
        pango_context_set_base_dir(context_, PANGO_DIRECTION_LTR);
    }
    ~ThreadTextContext() {
        g_object_unref(context_);
        g_object_unref(fontMap_);
    }
    ThreadTextContext(const ThreadTextContext&) = delete;
    ThreadTextContext& operator=(const ThreadTextContext&) = delete;

    PangoContext* context() const { return context_; }
    PangoFontMap* fontMap() const { return fontMap_; }

private:
    PangoFontMap* fontMap_;
    PangoContext* context_;
};

// The thread's context over Inter's faces alone (see interFaces), built on the first text Inter covers.
const ThreadTextContext& threadInterText() {
    thread_local const ThreadTextContext context(interFaces().configuration);
    return context;
}

PangoContext* threadInterContext() {
    return threadInterText().context();
}

LayoutPtr makeLayout(std::string_view text, const swiftui::TextStyle& style) {
    const bool interAlone = drawnByInterAlone(text);
    LayoutPtr layout(pango_layout_new(interAlone ? threadInterContext() : threadTextContext()));

    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family_static(font, interAlone ? "Inter" : fontFamilies());
    pango_font_description_set_weight(font, static_cast<PangoWeight>(pangoWeight(style.font.weight)));
    pango_font_description_set_absolute_size(font, usableFontSize(style.font.size) * PANGO_SCALE);
    pango_layout_set_font_description(layout.get(), font);
    pango_font_description_free(font);

    PangoAttrList* attributes = pango_attr_list_new();
    // A word broken across lines gets no hyphen: the line's text is exactly what is drawn.
    pango_attr_list_insert(attributes, pango_attr_insert_hyphens_new(FALSE));
    const double tracking = usableTracking(style.tracking);
    if (tracking != 0) {
        pango_attr_list_insert(
            attributes, pango_attr_letter_spacing_new(static_cast<int>(std::lround(tracking * PANGO_SCALE))));
    }
    if (style.monospacedDigits) {
        pango_attr_list_insert(attributes, pango_attr_font_features_new("tnum"));
    }
    pango_layout_set_attributes(layout.get(), attributes);
    pango_attr_list_unref(attributes);

    pango_layout_set_text(layout.get(), text.data(), static_cast<int>(text.size()));
    return layout;
}

// The thread's context over every font the system has.
const ThreadTextContext& threadText() {
    thread_local const ThreadTextContext context(fontConfiguration());
    return context;
}

} // namespace

PangoContext* threadTextContext() {
    return threadText().context();
}

void forgetThreadFonts() {
    for (const ThreadTextContext* text : {&threadText(), &threadInterText()}) {
        if (PANGO_IS_FC_FONT_MAP(text->fontMap())) {
            pango_fc_font_map_cache_clear(PANGO_FC_FONT_MAP(text->fontMap()));
        }
    }
    // The fonts just dropped are Cairo's to keep now, with their glyphs.
    dropUnusedScaledFonts();
}

LayoutPtr makeLineLayout(std::string_view text, const swiftui::TextStyle& style) {
    LayoutPtr layout = makeLayout(text, style);
    pango_layout_set_single_paragraph_mode(layout.get(), TRUE);
    return layout;
}

LayoutPtr sharedLineLayout(std::string_view text, const swiftui::TextStyle& style) {
    // Everything makeLineLayout reads of the style; the colour is not part of a layout.
    struct Kept {
        std::string text;
        double size = 0;
        double tracking = 0;
        swiftui::Font::Weight weight = swiftui::Font::Weight::regular;
        bool monospacedDigits = false;
        LayoutPtr layout;
    };
    // A widget's lines in the area a tick repaints, and the texts measured just before, with room to spare.
    constexpr std::size_t kKept = 32;
    thread_local std::array<Kept, kKept> kept;
    thread_local std::size_t nextSlot = 0;
    for (const Kept& each : kept) {
        // Bit for bit, as a cache key must be: NaN sizes never match, and make their own layout.
        if (each.layout && each.text == text && each.size == style.font.size &&
            each.tracking == style.tracking && each.weight == style.font.weight &&
            each.monospacedDigits == style.monospacedDigits) {
            return LayoutPtr(static_cast<PangoLayout*>(g_object_ref(each.layout.get())));
        }
    }
    LayoutPtr made = makeLineLayout(text, style);
    Kept& slot = kept[nextSlot];
    nextSlot = (nextSlot + 1) % kKept;
    slot = {std::string(text),      style.font.size,
            style.tracking,         style.font.weight,
            style.monospacedDigits, LayoutPtr(static_cast<PangoLayout*>(g_object_ref(made.get())))};
    return made;
}

LayoutPtr makeWrappingLayout(std::string_view text, const swiftui::TextStyle& style, double width) {
    LayoutPtr layout = makeLayout(text, style);
    pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
    pango_layout_set_width(layout.get(),
                           static_cast<int>(std::clamp(width, 0.0, maxWrapWidth) * PANGO_SCALE));
    return layout;
}

LayoutExtent layoutExtent(PangoLayout* layout) {
    PangoRectangle logical{};
    pango_layout_get_extents(layout, nullptr, &logical);
    return {std::max(0.0, pango_units_to_double(logical.width)),
            std::max(0.0, pango_units_to_double(logical.height))};
}

} // namespace render

// GCC says it builds for AddressSanitizer with __SANITIZE_ADDRESS__; Clang only through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define TESSARO_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TESSARO_ADDRESS_SANITIZER 1
#endif
#endif

#if defined(TESSARO_ADDRESS_SANITIZER)
// Fontconfig leaves a few bytes of its parsed configuration unreachable for the life of the process;
// LeakSanitizer would report them in every program that lays out text. This object is linked into
// every such program, so the suppression travels with it.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
#endif
