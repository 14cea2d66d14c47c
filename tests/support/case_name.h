// Readable names for parameterised tests' cases, for gtest and ctest alike:
// the case's `name` where it has one, else its printed value where gtest
// prints it as a value, followed by its index (two cases may read alike
// once cut to letters and digits), else "case" and its index.
// Without it ctest names a case by gtest's dump of its bytes
// ("12-byte object <01-00 ...>").
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace vitrolux::testing {

struct CaseName {
    template <typename Param>
    std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
        std::string text;
        if constexpr (requires { std::string(info.param.name); }) {
            text = std::string(info.param.name);
        } else {
            text = ::testing::PrintToString(info.param);
            if (text.find("-byte object") != std::string::npos) text.clear();
        }
        // gtest takes letters, digits and underscores only.
        std::string name;
        for (const char c : text)
            if (std::isalnum(static_cast<unsigned char>(c)) != 0)
                name += c;
            else if (!name.empty() && name.back() != '_')
                name += '_';
        while (!name.empty() && name.back() == '_') name.pop_back();
        name += (name.empty() ? "" : "_") + std::to_string(info.index);
        // A name that starts with a digit would read as an index.
        if (std::isdigit(static_cast<unsigned char>(name[0])) != 0) name = "case" + name;
        return name;
    }
};

}  // namespace vitrolux::testing
