/*
 * Parses inline colour and bold tags into runs of uniformly styled text. Parse decodes to code
 * points, asks ReadTag about each '<', and keeps a colour stack and a bold depth as the current
 * style. Pending text is flushed as a run just before the style changes, so each run carries the
 * style it was written under. Whatever ReadTag rejects is copied through as plain text.
 */
#include "engine/text/RichText.h"

#include "engine/text/Unicode.h"
#include "engine/text/Utf8.h"

#include <algorithm>
#include <cctype>

namespace eng {

namespace {

struct Tag {
    enum Kind { ColorOpen, ColorClose, BoldOpen, BoldClose } kind;
    Color color;
    std::size_t length;  // code points, brackets included
};

// Compares exactly, so the caller must pass the name in lower case.
std::optional<Color> NamedColor(const std::string& n) {
    struct Named {
        const char* name;
        Color color;
    };
    static const Named kNames[] = {
        {"white", Color::White()},         {"black", Color::Black()},       {"red", {1, 0, 0, 1}},
        {"green", {0, 0.5f, 0, 1}},        {"lime", {0, 1, 0, 1}},          {"blue", {0, 0, 1, 1}},
        {"yellow", {1, 0.92f, 0.016f, 1}}, {"cyan", {0, 1, 1, 1}},          {"magenta", {1, 0, 1, 1}},
        {"grey", {0.5f, 0.5f, 0.5f, 1}},   {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"orange", {1, 0.65f, 0, 1}},
        {"purple", {0.5f, 0, 0.5f, 1}},    {"clear", Color::Clear()},
    };
    for (const auto& k : kNames) {
        if (n == k.name) return k.color;
    }
    return std::nullopt;
}

// Reads a tag starting at text[i] == '<'.
std::optional<Tag> ReadTag(const std::u32string& text, std::size_t i) {
    const std::size_t close = text.find(U'>', i + 1);
    // Caps the distance to '>' so a stray '<' in long text is not taken for a tag; at most 63
    // characters fit between the brackets.
    if (close == std::u32string::npos || close - i > 64) return std::nullopt;
    std::string body;
    for (std::size_t k = i + 1; k < close; ++k) {
        // Tags are plain ASCII, which also keeps the narrowing to char below lossless.
        if (text[k] > 0x7E) return std::nullopt;
        body.push_back(static_cast<char>(text[k]));
    }
    const std::size_t length = close - i + 1;
    std::string lower = body;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "b") return Tag{Tag::BoldOpen, {}, length};
    if (lower == "/b") return Tag{Tag::BoldClose, {}, length};
    if (lower == "/color") return Tag{Tag::ColorClose, {}, length};
    if (lower.rfind("color=", 0) == 0) {
        // Cut from the original body, not the lowered one; 6 is the length of "color=". One
        // matching pair of quotes is then removed, so "red" in quotes and red bare are the same.
        std::string value = body.substr(6);
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
            value = value.substr(1, value.size() - 2);
        }
        std::optional<Color> c;
        if (!value.empty() && value[0] == '#') {
            c = Color::FromHex(value);
        } else {
            std::string v = value;
            std::transform(v.begin(), v.end(), v.begin(),
                           [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
            c = NamedColor(v);
        }
        // A value that yields no colour falls through to nullopt, and the whole tag stays in the
        // text.
        if (c) return Tag{Tag::ColorOpen, *c, length};
    }
    return std::nullopt;
}

}  // namespace

std::vector<RichText::Run> RichText::Parse(std::string_view utf8, bool richText) {
    const std::u32string text = Utf8::Decode(utf8);
    std::vector<Run> runs;
    std::vector<Color> colors;
    int boldDepth = 0;
    std::u32string current;
    auto flush = [&] {
        // Tags with nothing between them, as in "<b></b>", produce no empty run.
        if (current.empty()) return;
        Run r;
        r.text = Unicode::Compose(current);
        // Colour and bold are tracked apart, so tags may overlap: in
        // "<color=red><b>x</color>y</b>", x is red and bold, y is bold with no colour of its own.
        if (!colors.empty()) r.color = colors.back();
        r.bold = boldDepth > 0;
        runs.push_back(std::move(r));
        current.clear();
    };
    for (std::size_t i = 0; i < text.size();) {
        if (richText && text[i] == U'<') {
            if (auto tag = ReadTag(text, i)) {
                bool used = true;
                switch (tag->kind) {
                    case Tag::ColorOpen:
                        flush();
                        colors.push_back(tag->color);
                        break;
                    case Tag::ColorClose:
                        if (colors.empty())
                            used = false;
                        else {
                            flush();
                            colors.pop_back();
                        }
                        break;
                    case Tag::BoldOpen:
                        flush();
                        ++boldDepth;
                        break;
                    case Tag::BoldClose:
                        if (boldDepth == 0)
                            used = false;
                        else {
                            flush();
                            --boldDepth;
                        }
                        break;
                }
                if (used) {
                    i += tag->length;
                    continue;
                }
            }
        }
        // Only the '<' of a rejected tag is taken here, and scanning resumes right after it: in
        // "<<b>" the first '<' is text and "<b>" still opens bold.
        current.push_back(text[i]);
        ++i;
    }
    // Emits the text after the last tag, including any under tags left open.
    flush();
    return runs;
}

std::string RichText::StripTags(std::string_view text) {
    // Going through Parse keeps this in step with what is drawn: an unmatched "</b>" stays, and
    // the result is in composed form.
    std::u32string out;
    for (const Run& r : Parse(text, true)) out += r.text;
    return Utf8::Encode(out);
}

}  // namespace eng
