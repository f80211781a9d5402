#pragma once

#include <string>
#include <vector>

namespace swiftui {

// A text to show in the user's language. The key is the text as written, with "%@" where an argument
// goes ("On pace for %@"); translations may reorder the arguments with "%1$@", "%2$@"; "%%" is a
// percent sign. The key is looked up with gettext in the domain "tessaro-widgets", in the "locale"
// folder beside the program; without a translation the text shows as written.
class LocalizedStringKey {
public:
    explicit LocalizedStringKey(std::string key, std::vector<std::string> arguments = {});

    const std::string& key() const { return key_; }
    const std::vector<std::string>& arguments() const { return arguments_; }

    // The translated text with the arguments put in. The program must have called setlocale(LC_ALL, "")
    // for a translation to be found.
    std::string resolved() const;

private:
    std::string key_;
    std::vector<std::string> arguments_;
};

// Puts `arguments` into `format` by the rules above; a placeholder without an argument shows nothing.
std::string interpolate(const std::string& format, const std::vector<std::string>& arguments);

} // namespace swiftui
