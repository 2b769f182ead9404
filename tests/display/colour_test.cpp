#include "display/colour.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string_view>

#include "rgb_print.h"

namespace {

constexpr Rgb red{255, 0, 0}, yellow{255, 255, 0}, blue{0, 0, 255};

struct NameCase {
  std::string_view name;
  std::optional<Rgb> rgb;
};

std::ostream& operator<<(std::ostream& os, const NameCase& c) { return os << '"' << c.name << '"'; }

class ColourName : public testing::TestWithParam<NameCase> {};

TEST_P(ColourName, MatchesOnFirstFourCharactersEitherCase) {
  EXPECT_EQ(colour_named(GetParam().name), GetParam().rgb);
}

INSTANTIATE_TEST_SUITE_P(
    Names, ColourName,
    testing::Values(
        // The three wplot uses, as written there and in other cases.
        NameCase{"red", red}, NameCase{"Red", red}, NameCase{"RED", red},
        NameCase{"yellow", yellow}, NameCase{"YELLOW", yellow}, NameCase{"blue", blue},
        NameCase{"BLUE", blue},
        // Only four characters count, so longer words still match.
        NameCase{"YELLOWISH", yellow}, NameCase{"yell", yellow}, NameCase{"Blueberry", blue},
        NameCase{"whitish", white}, NameCase{"fore", white}, NameCase{"background", black},
        // A shorter name must match as a whole: no prefix guessing.
        NameCase{"re", std::nullopt}, NameCase{"redx", std::nullopt},
        NameCase{"yel", std::nullopt}, NameCase{"purple", std::nullopt},
        NameCase{"", std::nullopt}));

} // namespace
