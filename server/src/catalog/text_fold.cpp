/*
 * Folds UTF-8 text for accent- and case-insensitive search by decoding each code point, folding it
 * and encoding it back. Greek code points (U+0370 to U+03FF) are lowered and lose tonos and
 * dialytika, with final sigma made σ. Any other code point has ASCII capitals lowered and a fixed
 * set of accented Latin letters mapped to base letters, while everything else passes through
 * unchanged and invalid sequences are dropped.
 */
#include "catalog/text_fold.h"

#include <cstdint>

namespace voyalto {

namespace {

// The next code point of `text` at `i`, advancing `i`; 0 for an invalid sequence.
char32_t nextCodePoint(std::string_view text, std::size_t& i) {
    // A stray continuation byte (0x80 to 0xBF) or a lead of 0xF8 and above is invalid. The lead's
    // payload is masked by 0x3F >> extra, giving 0x1F, 0x0F or 0x07, so 0xCE 0xAC gives (0x0E <<
    // 6) | 0x2C = 0x3AC. On a bad continuation, i stops at that byte and decoding resumes there.
    const auto lead = static_cast<unsigned char>(text[i++]);
    if (lead < 0x80)
        return lead;
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (extra < 0 || lead >= 0xF8)
        return 0;
    char32_t cp = lead & (0x3F >> extra);
    for (; extra > 0; --extra) {
        if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
    }
    return cp;
}

// Encodes with the fewest bytes, so 0x3B1 gives 0xCE 0xB1.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

char32_t foldGreek(char32_t cp) {
    switch (cp) {
    case U'ά':
    case U'Ά':
        return U'α';
    case U'έ':
    case U'Έ':
        return U'ε';
    case U'ή':
    case U'Ή':
        return U'η';
    case U'ί':
    case U'Ί':
    case U'ϊ':
    case U'Ϊ':
    case U'ΐ':
        return U'ι';
    case U'ό':
    case U'Ό':
        return U'ο';
    case U'ύ':
    case U'Ύ':
    case U'ϋ':
    case U'Ϋ':
    case U'ΰ':
        return U'υ';
    case U'ώ':
    case U'Ώ':
        return U'ω';
    case U'ς':
        return U'σ';
    default:
        break;
    }
    // Capitals Α to Ω sit 0x20 below their small letters; 0x3A2 is the unassigned slot between Ρ
    // and Σ.
    if (cp >= U'Α' && cp <= U'Ω' && cp != 0x3A2)
        return cp + 0x20;
    return cp;
}

// Latin-1 and the common Latin Extended-A letters of European place names.
char32_t foldLatin(char32_t cp) {
    if (cp >= 'A' && cp <= 'Z')
        return cp + 0x20;
    static constexpr std::u32string_view from =
        U"ÀÁÂÃÄÅàáâãäåÇçćčÈÉÊËèéêëÌÍÎÏìíîïÑñÒÓÔÕÖØòóôõöøÙÚÛÜùúûüÝýÿšžŠŽđĐ";
    static constexpr std::u32string_view to =
        U"aaaaaaaaaaaacccceeeeeeeeiiiiiiiinnoooooooooooouuuuuuuuyyysszzdd";
    // from and to line up one for one, so a letter maps to the letter at the same index of to.
    if (const auto at = from.find(cp); at != std::u32string_view::npos)
        return to[at];
    return cp;
}

} // namespace

std::string foldForSearch(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto cp = nextCodePoint(text, i);
        // A literal NUL byte also decodes to 0, so it is dropped like an invalid sequence.
        if (cp == 0)
            continue;
        appendUtf8(out, cp >= 0x370 && cp <= 0x3FF ? foldGreek(cp) : foldLatin(cp));
    }
    return out;
}

} // namespace voyalto
