/*
 * Extends an already escaped JSON pointer by one key or array index; keys get escaped here.
 */
#include "engine/assets/JsonPointer.h"

namespace eng {

std::string JsonPointer::Key(std::string_view base, std::string_view key) {
    std::string out(base);
    out.reserve(base.size() + key.size() + 1);
    out += '/';
    // A raw '/' would read as a new step, so "a/b" becomes "a~1b".
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

std::string JsonPointer::Index(std::string_view base, std::size_t index) {
    std::string out(base);
    out += '/';
    out += std::to_string(index);
    return out;
}

}  // namespace eng
