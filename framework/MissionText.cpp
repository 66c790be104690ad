/*
 * Copies the table's texts into tString objects once; an index outside the table is read as text
 * 0, and an empty table gives one shared empty text.
 */
#include "MissionText.h"

MissionText::MissionText(std::span<const char* const> texts)
    : count_(static_cast<int>(texts.size())), texts_(new tString[texts.size()]) {
    for (std::size_t i = 0; i < texts.size(); ++i) texts_[i] = tString(texts[i]);
}

tString& MissionText::operator[](int i) {
    static tString none;
    if (count_ == 0) return none;
    if (i < 0 || i >= count_) i = 0;
    return texts_[static_cast<std::size_t>(i)];
}
