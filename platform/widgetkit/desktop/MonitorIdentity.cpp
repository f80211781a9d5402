#include "platform/widgetkit/desktop/MonitorIdentity.h"

#include <cctype>

namespace widgetkit::desktop {

namespace {

// "HDMI-A-1", "HDMI-1" and "hdmi1" alike: letters and digits only, lower case, and the DRM connector's
// type letter ("-A-" of HDMI, "-I-"/"-D-" of DVI) dropped, as X drivers leave it out.
std::string plainConnector(const std::string& connector) {
    std::string plain;
    for (std::size_t i = 0; i < connector.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(connector[i]);
        const bool typeLetter = i > 0 && connector[i - 1] == '-' && i + 1 < connector.size() &&
                                connector[i + 1] == '-' && std::isalpha(c) != 0;
        if (std::isalnum(c) != 0 && !typeLetter) {
            plain += static_cast<char>(std::tolower(c));
        }
    }
    return plain;
}

// How surely `present` is the screen `saved` names; 0: not at all.
int likeness(const MonitorIdentity& saved, const MonitorIdentity& present) {
    int score = 0;
    const bool screenKnown = !saved.make.empty() && !saved.model.empty();
    if (screenKnown && saved.make == present.make && saved.model == present.model) {
        score += 4;
    }
    if (!saved.connector.empty()) {
        if (saved.connector == present.connector) {
            score += 2;
        } else if (const std::string plain = plainConnector(saved.connector);
                   !plain.empty() && plain == plainConnector(present.connector)) {
            score += 1;
        }
    }
    return score;
}

} // namespace

std::optional<std::size_t> findMonitor(const MonitorIdentity& saved,
                                       std::span<const MonitorIdentity> present) {
    std::optional<std::size_t> best;
    int bestScore = 0;
    for (std::size_t i = 0; i < present.size(); ++i) {
        const int score = likeness(saved, present[i]);
        if (score > bestScore) {
            best = i;
            bestScore = score;
        }
    }
    return best;
}

} // namespace widgetkit::desktop
