// Level codes, zero padding and level captions.
#include "levels/LevelCodes.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Width is a minimum: 1000000 at width 6 keeps all seven digits, and for -5 at width 3 the sign
// comes before the zeros and is not counted, which gives -005.
TEST(ZeroPadded, PadsToTheWidthAndKeepsLongerNumbers) {
    struct Case {
        int value, width;
        const char* text;
    };
    const Case cases[] = {{1, 2, "01"},       {21, 2, "21"},           {7, 3, "007"},
                          {123, 6, "000123"}, {1000000, 6, "1000000"}, {0, 2, "00"},
                          {-5, 3, "-005"}};
    for (const auto& c : cases)
        EXPECT_EQ(zeroPadded(c.value, c.width), c.text) << c.value << "/" << c.width;
}

TEST(LevelCodes, DecodeIntoDistinctCodesOfThreeToNineCharacters) {
    const LevelCodes codes = decodeLevelCodes();
    // The list is indexed by level number, and levels 0 and 1 carry no code, so the checks below
    // start at level 2.
    EXPECT_TRUE(codes[0].isEmpty());
    EXPECT_TRUE(codes[1].isEmpty());
    std::set<QString> seen;
    for (int level = 2; level <= kLastLevel; ++level) {
        const QString& code = codes[static_cast<size_t>(level)];
        EXPECT_GE(code.size(), 3) << level;
        EXPECT_LE(code.size(), 9) << level;
        for (QChar c : code)
            EXPECT_TRUE(c.isLetterOrNumber()) << level << ": " << code.toStdString();
        // insert reports false in second when the code is already in the set, which is how a
        // repeated code is caught.
        EXPECT_TRUE(seen.insert(code).second) << "duplicate code " << code.toStdString();
    }
    EXPECT_EQ(codes[2], "Pallet");
    EXPECT_EQ(codes[21], "Beacon");
}

// Each pair of digits gives one character, so eight digits give four and an empty string gives an
// empty code.
TEST(LevelCodes, DecodingReadsDigitPairsPlusTheOffset) {
    EXPECT_EQ(decodeLevelCode("33343536"), "ABCD");
    EXPECT_EQ(decodeLevelCode("333"), "A") << "a trailing single digit is ignored";
    EXPECT_EQ(decodeLevelCode(""), "");
}

TEST(LevelCaptions, OneAndTwoDigitLevels) {
    EXPECT_EQ(levelCaption(9), "Level 9");
    EXPECT_EQ(levelCaption(21), "Level 21");
}

} // namespace
