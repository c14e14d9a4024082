/*
 * Turns the character state of a run into a small number. A state still remembered gets its number
 * back; a new one gets the next number, and its format is appended to the caller's list at the
 * same moment, so numbers and appended formats stay in step.
 */
#include "richtext/RtfFormatCache.h"

#include "richtext/RtfDocumentTables.h"

namespace zarpine {

namespace {

// Forgetting the formats only costs their making again; the numbers go on.
constexpr std::size_t kMaxCachedFormats = 4096;

} // namespace

std::size_t RtfFormatCache::FormatKeyHash::operator()(const FormatKey& k) const {
    std::size_t h = 0;
    auto mix = [&h](std::size_t v) { h = (h ^ v) * 1099511628211ULL; };
    mix(static_cast<std::size_t>(std::get<0>(k)));
    mix(static_cast<std::size_t>(std::get<1>(k)));
    // The four flags share one word, a bit each: bold with underline gives 1 | 4 = 5.
    mix((std::get<2>(k) ? 1u : 0u) | (std::get<3>(k) ? 2u : 0u) | (std::get<4>(k) ? 4u : 0u) |
        (std::get<5>(k) ? 8u : 0u));
    mix(static_cast<std::size_t>(std::get<6>(k)));
    mix(static_cast<std::size_t>(std::get<7>(k)));
    mix(static_cast<std::size_t>(std::get<8>(k)));
    mix(static_cast<std::size_t>(std::get<9>(k)));
    return h;
}

int RtfFormatCache::IndexOf(const RtfCharState& chr, const RtfDocumentTables& tables,
                            std::vector<QTextCharFormat>& newFormats) {
    // chr.hidden is not part of the key, so states that differ in it alone share a number.
    const FormatKey key(chr.font, chr.halfPoints, chr.bold, chr.italic, chr.underline, chr.strike,
                        chr.vertical, chr.fg, chr.bg, chr.link);
    // A repeated state needs no hashing. The answer holds even after a clear, because numbers are
    // not handed out again.
    if (lastFormat >= 0 && lastKey == key)
        return lastFormat;
    auto it = formats.find(key);
    if (it == formats.end()) {
        if (formats.size() > kMaxCachedFormats)
            formats.clear();
        newFormats.push_back(tables.MakeFormat(chr));
        it = formats.emplace(key, formatCount++).first;
    }
    lastKey = key;
    lastFormat = it->second;
    return lastFormat;
}

} // namespace zarpine
