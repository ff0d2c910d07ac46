#pragma once

#include <gtest/gtest.h>

#include <string>

namespace testing_support {

// Names each case of a parameterised test by its `name` field, so that `ctest -R` can pick one.
struct ByName {
    template <class Case>
    std::string operator()(const testing::TestParamInfo<Case>& info) const {
        return info.param.name;
    }
};

// Names the two cases of a testing::Bool() suite.
inline auto BoolNames(const char* whenTrue, const char* whenFalse) {
    return [whenTrue, whenFalse](const testing::TestParamInfo<bool>& info) {
        return std::string(info.param ? whenTrue : whenFalse);
    };
}

}  // namespace testing_support
