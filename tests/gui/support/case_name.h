// caseName: names each instance of a parameterized test after its case's
// `name`, so that the test's own name says which case failed.
#pragma once

#include <string>

namespace tabweld::gui::test {

inline constexpr auto caseName = [](const auto& info) { return std::string(info.param.name); };

}  // namespace tabweld::gui::test
