#include "tables/GameRules.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

TEST(GameRules, CreationRangesAdmitOnlyTheListedItems)
{
    const struct {
        int type;
        int slot;
        int value;
        bool allowed;
    } kCases[] = {
        {1, 1, 2554, true},  {1, 1, 2561, true},  {1, 1, 2562, false}, {1, 1, 2553, false}, {1, 1, 0, false},
        {4, 10, 2294, true}, {4, 10, 2295, false}, {1, 10, 2000, true}, {2, 10, 2062, true}, {2, 10, 2000, false},
        {3, 10, 2131, true}, {2, 3, 0, true},     {2, 3, 5, false},    {3, 0, 0, true},     {3, 9, 2554, false},
        {0, 1, 2554, false}, {5, 1, 2554, false}, {1, 11, 0, false},   {1, -1, 0, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.slot) + "/" + std::to_string(c.value));
        EXPECT_EQ(IsCreateItemAllowed(c.type, c.slot, c.value), c.allowed);
    }
}

TEST(GameRules, DistanceIsStrictAndWrapsAt32Bits)
{
    const struct {
        int32_t x1, y1, x2, y2, radius;
        bool inside;
    } kCases[] = {
        {0, 0, 300, 400, 5, false}, // exactly on the circle
        {0, 0, 300, 400, 6, true},
        {1000, 1000, 1000, 1000, 0, false},
        {-300, 0, 0, 399, 5, true},
        // 700 m apart, radius 500 m: the squared distance wraps below the squared radius,
        // so the server's 32-bit test finds it inside.
        {0, 0, 70000, 0, 500, true},
        {0, 0, 0, 100000, 1000, false},
        {INT_MIN, 0, INT_MAX, 0, 1, true}, // the difference wraps to 1
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::to_string(c.x2) + "," + std::to_string(c.y2) + " r " + std::to_string(c.radius));
        EXPECT_EQ(IsInDistance(c.x1, c.y1, c.x2, c.y2, c.radius), c.inside);
    }
}

TEST(GameRules, AreaAttributeAndJobNames)
{
    const struct {
        int number;
        const char* name;
    } kAreas[] = {{1, "Land/Sea"}, {2, "Not in battle region"}, {3, "Non PK Region"}, {4, "Bridge"},
                  {5, "Monster restricted region"}, {6, "Mining Zone"}, {0, "Unknown"}, {7, "Unknown"}};
    for (const auto& c : kAreas)
        EXPECT_STREQ(GetAreaAttrName(c.number), c.name) << c.number;

    const struct {
        int job;
        const char* name;
    } kJobs[] = {{0, "Newbie"},    {1, "Swordsman"},  {10, "White Knight"}, {14, "Seal Master"},
                 {18, "Engineer"}, {19, "Newbie"},    {-1, "Newbie"},       {INT_MIN, "Newbie"}};
    for (const auto& c : kJobs)
        EXPECT_STREQ(GetJobName(c.job), c.name) << c.job;
}

TEST(GameRules, ItemIdValidityAndKindPairs)
{
    for (int id : {9998, 9999, 0, -5})
        EXPECT_FALSE(IsValidItemID(id)) << id;
    for (int id : {1, 9997, 10000})
        EXPECT_TRUE(IsValidItemID(id)) << id;
    EXPECT_TRUE(IsKind1Or10(1));
    EXPECT_TRUE(IsKind1Or10(10));
    EXPECT_FALSE(IsKind1Or10(2));
    EXPECT_TRUE(IsKind2Or3(2));
    EXPECT_TRUE(IsKind2Or3(3));
    EXPECT_FALSE(IsKind2Or3(1));
}

TEST(GameRules, UseCheckGivesTheCodeOfTheFirstRuleThatApplies)
{
    // Every case starts from a use that every rule allows and changes a few arguments.
    struct Case {
        int code;
        int a = 1;
        bool b = false;
        bool r = true;
        int bits = 0;
        int k = 0;
        int t = 0;
        int d = 0;
        bool e = false;
        bool f = false;
        bool g = false;
    };
    const Case kCases[] = {
        {.code = 0},
        {.code = 1, .a = 3, .r = false},
        {.code = 1, .a = 2},
        {.code = 2, .r = false},
        {.code = 3, .bits = kUseBit2},
        {.code = 0, .bits = kUseBit2, .d = 1},
        {.code = 4, .bits = kUseBit1, .t = 2},
        {.code = 4, .bits = kUseBit8, .t = 2},
        {.code = 0, .bits = kUseBit2, .t = 2, .d = 1},
        {.code = 5, .t = 1},
        {.code = 0, .bits = kUseBit1, .t = 1},
        {.code = 6, .k = 1},
        {.code = 0, .k = 7}, // before any later rule
        {.code = 0, .a = 6, .b = true, .k = 7},
        {.code = 13, .k = 7, .g = true},
        {.code = 0, .k = 1, .g = true},
        {.code = 0, .b = true, .k = 6},
        {.code = 0, .a = 10, .b = true, .k = 6},
        {.code = 7, .b = true, .k = 4},
        {.code = 7, .a = 4, .b = true, .k = 6},
        {.code = 0, .a = 6, .k = 18},
        {.code = 12, .a = 6, .k = 19},
        {.code = 12, .a = 9, .k = 0},
        {.code = 0, .a = 9, .k = 29},
        {.code = 12, .a = 0, .k = 18},
        {.code = 12, .a = 8, .k = 29},
        {.code = 0, .a = 17, .k = 17},
        {.code = 12, .k = 17},
        {.code = 8, .k = 4, .f = true},
        {.code = 0, .k = 4},
        {.code = 0, .k = 2, .e = true},
        {.code = 9, .k = 2},
        {.code = 0, .k = 5, .d = 1, .f = true},
        {.code = 9, .k = 5, .d = 1},
        {.code = 8, .k = 5, .d = 2, .f = true},
        {.code = 0, .k = 5, .d = 2},
        {.code = 0, .k = 3, .e = true, .f = true},
    };
    for (size_t i = 0; i < std::size(kCases); ++i) {
        const Case& c = kCases[i];
        SCOPED_TRACE("case " + std::to_string(i));
        EXPECT_EQ(GetUseCheckCode(c.a, c.b, c.r, c.bits, 12345, c.k, c.t, c.d, c.e, c.f, c.g), c.code);
    }
}
