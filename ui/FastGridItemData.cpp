#include "ui/FastGridItemData.h"

void FastGridItemData::SetWeight(int32_t weight0) {
    weight0_ = weight0;
    Recompute();
}

void FastGridItemData::SetWeight1(int32_t weight1) {
    weight1_ = weight1;
    Recompute();
}

void FastGridItemData::SetSizeValue(float size) {
    sizeValue_ = size;
    ++sizeChanges_;
}

void FastGridItemData::Recompute() {
    // Unsigned arithmetic: a negative Weight0 shifted left is no overflow, and Weight1 keeps
    // its 32 bits instead of spreading its sign over the high half.
    uint64_t high = static_cast<uint64_t>(static_cast<uint32_t>(weight0_)) << 32;
    uint64_t low = static_cast<uint32_t>(weight1_);
    weight_ = static_cast<int64_t>(high | low);
}
