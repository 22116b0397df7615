/*
 * Looks up combining marks and composes character sequences by searching static tables. Composing
 * a string decomposes it fully, puts its marks into canonical order and then merges them back into
 * their starters one at a time. The three passes depend on that order, because merging assumes
 * marks are already sorted by class.
 */
#include "engine/text/Unicode.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace eng {

namespace {

struct MarkEntry {
    std::uint16_t cp;
    std::uint8_t ccc;
};
struct CompositionEntry {
    std::uint16_t first;
    std::uint16_t second;
    std::uint16_t composed;
};

#include "engine/text/UnicodeData.inc"

// Binary search, so kMarks must stay sorted by code point. Entries are 16 bits wide, so anything
// above U+FFFF is never a mark.
const MarkEntry* FindMark(char32_t cp) {
    if (cp < 0x0300 || cp > 0xFFFF) return nullptr;
    auto it = std::lower_bound(std::begin(kMarks), std::end(kMarks), cp,
                               [](const MarkEntry& e, char32_t c) { return e.cp < c; });
    return it != std::end(kMarks) && it->cp == cp ? &*it : nullptr;
}

// Composed -> pair, for decomposing before reordering.
const std::vector<CompositionEntry>& ByComposed() {
    // A copy ordered by result, since kCompositions itself is ordered by pair. It is built once,
    // on first use, and shared afterwards.
    static const std::vector<CompositionEntry> table = [] {
        std::vector<CompositionEntry> t(std::begin(kCompositions), std::end(kCompositions));
        std::sort(t.begin(), t.end(), [](const auto& a, const auto& b) { return a.composed < b.composed; });
        return t;
    }();
    return table;
}

// Only the first half of a pair is decomposed again, so marks come out after their letter: U+1EC7
// gives U+1EB9 and U+0302, and U+1EB9 gives "e" and U+0323.
void Decompose(char32_t cp, std::u32string& out) {
    const auto& t = ByComposed();
    auto it =
        std::lower_bound(t.begin(), t.end(), cp, [](const CompositionEntry& e, char32_t c) { return e.composed < c; });
    if (cp <= 0xFFFF && it != t.end() && it->composed == cp) {
        Decompose(it->first, out);
        out.push_back(it->second);
    } else {
        out.push_back(cp);
    }
}

}  // namespace

int Unicode::CombiningClass(char32_t cp) {
    const MarkEntry* m = FindMark(cp);
    return m ? m->ccc : 0;
}

bool Unicode::IsCombiningMark(char32_t cp) { return FindMark(cp) != nullptr; }

std::optional<char32_t> Unicode::Compose(char32_t first, char32_t second) {
    if (first > 0xFFFF || second > 0xFFFF) return std::nullopt;
    // Needs kCompositions sorted by first, then second.
    auto it = std::lower_bound(std::begin(kCompositions), std::end(kCompositions), std::pair{first, second},
                               [](const CompositionEntry& e, const std::pair<char32_t, char32_t>& k) {
                                   return e.first != k.first ? e.first < k.first : e.second < k.second;
                               });
    if (it != std::end(kCompositions) && it->first == first && it->second == second) return it->composed;
    return std::nullopt;
}

std::u32string Unicode::Compose(std::u32string_view text) {
    // Text without marks is returned unchanged, which spares plain text all three passes.
    if (std::none_of(text.begin(), text.end(), [](char32_t c) { return IsCombiningMark(c); })) {
        return std::u32string(text);
    }
    std::u32string d;
    d.reserve(text.size() + 8);
    // Composed letters are taken apart too, so a new mark can slip in beneath an existing one:
    // U+00EA followed by U+0323 becomes "e", U+0302, U+0323, is reordered, and ends as U+1EC7.
    for (char32_t c : text) Decompose(c, d);

    // Canonical order: marks between starters sorted by class, stable.
    for (std::size_t i = 0; i < d.size();) {
        if (CombiningClass(d[i]) == 0) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < d.size() && CombiningClass(d[j]) != 0) ++j;
        // Stability matters: marks of one class stack in the order they were typed.
        std::stable_sort(d.begin() + static_cast<std::ptrdiff_t>(i), d.begin() + static_cast<std::ptrdiff_t>(j),
                         [](char32_t a, char32_t b) { return CombiningClass(a) < CombiningClass(b); });
        i = j;
    }

    std::u32string out;
    out.reserve(d.size());
    std::size_t starter = std::u32string::npos;
    int lastClass = -1;
    for (char32_t c : d) {
        const int cc = CombiningClass(c);
        if (starter != std::u32string::npos) {
            // Blocked when a mark of the same or higher class (or a starter) sits between.
            const bool adjacent = starter + 1 == out.size();
            if (adjacent || (lastClass != 0 && lastClass < cc)) {
                if (auto comp = Compose(out[starter], c)) {
                    // The merged mark is not appended, so the next one is tested against the new
                    // composed starter.
                    out[starter] = *comp;
                    continue;
                }
            }
        }
        // Later marks attach to this character from here on. Marks before the first starter are
        // copied unmerged.
        if (cc == 0) {
            starter = out.size();
            lastClass = -1;
        } else {
            lastClass = cc;
        }
        out.push_back(c);
    }
    return out;
}

// Newline is not included; layout handles it separately.
bool Unicode::IsWhitespace(char32_t cp) {
    return cp == U' ' || cp == U'\t' || cp == 0x3000 || (cp >= 0x2000 && cp <= 0x200A) || cp == 0x205F;
}

}  // namespace eng
