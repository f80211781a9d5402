#include "platform/render/TextSetup.h"

#include "platform/foundation/UserLocale.h"

#include <algorithm>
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

// Where fonts are found, as the system's own configuration lists them on Debian; the caches make
// reading them cheap.
constexpr const char* kFontDirectories = R"(<?xml version="1.0"?>
<fontconfig>
  <dir>/usr/share/fonts</dir>
  <dir>/usr/local/share/fonts</dir>
  <dir prefix="xdg">fonts</dir>
  <dir>~/.fonts</dir>
  <cachedir>/var/cache/fontconfig</cachedir>
  <cachedir prefix="xdg">fontconfig</cachedir>
  <cachedir>~/.fontconfig</cachedir>
</fontconfig>
)";

// Every font the system has, without the system's matching rules. Those rules (some thirty files,
// parsed at start, then applied to every font request) alias generic family names and set rendering
// defaults; the text set-up names its face and sets its own rendering options, so they change nothing
// drawn, and skipping them saves about a fifth of a gallery run's work. Fallback for characters the face
// lacks still searches every font. Nothing when the configuration cannot be built: then the system's
// is used.
FcConfig* fontConfiguration() {
    static FcConfig* const configuration = []() -> FcConfig* {
        FcConfig* built = FcConfigCreate();
        if (built == nullptr) {
            return nullptr;
        }
        if (!FcConfigParseAndLoadFromMemory(built, reinterpret_cast<const FcChar8*>(kFontDirectories),
                                            FcFalse) ||
            !FcConfigBuildFonts(built)) {
            FcConfigDestroy(built);
            return nullptr;
        }
        // Made the process's default too, before any font map exists: Pango's first font map starts
        // a thread that loads the default configuration, which is then already there.
        FcConfigSetCurrent(built);
        return built;
    }();
    return configuration;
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

PangoFontMap* newFontMap() {
    FcConfig* configuration = fontConfiguration();
    PangoFontMap* fontMap = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    if (configuration != nullptr && PANGO_IS_FC_FONT_MAP(fontMap)) {
        pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(fontMap), configuration);
    }
    return fontMap;
}

class ThreadTextContext {
public:
    ThreadTextContext() : fontMap_(newFontMap()), context_(pango_font_map_create_context(fontMap_)) {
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

LayoutPtr makeLayout(std::string_view text, const swiftui::TextStyle& style) {
    LayoutPtr layout(pango_layout_new(threadTextContext()));

    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family_static(font, fontFamilies());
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

const ThreadTextContext& threadText() {
    thread_local const ThreadTextContext context;
    return context;
}

} // namespace

PangoContext* threadTextContext() {
    return threadText().context();
}

void forgetThreadFonts() {
    if (PANGO_IS_FC_FONT_MAP(threadText().fontMap())) {
        pango_fc_font_map_cache_clear(PANGO_FC_FONT_MAP(threadText().fontMap()));
    }
}

LayoutPtr makeLineLayout(std::string_view text, const swiftui::TextStyle& style) {
    LayoutPtr layout = makeLayout(text, style);
    pango_layout_set_single_paragraph_mode(layout.get(), TRUE);
    return layout;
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
