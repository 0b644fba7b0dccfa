// Readable names for the cases of parameterised tests. gtest lists a case (and CTest names it) by its name
// and by its printed parameter, and a struct without a printer prints as its bytes. Give a case struct a
// `name` and a printer, and its instantiation CaseName():
//
//     struct MyCase {
//         const char* name;
//         int value;
//         friend void PrintTo(const MyCase& c, std::ostream* os) { *os << c.name; }
//     };
//     INSTANTIATE_TEST_SUITE_P(Group, MyTest, ::testing::Values(MyCase{"first", 1}, MyCase{"second", 2}), CaseName());
//
// (gtest wants the printer in the struct's own namespace, next to it: one line a struct.)
#pragma once

#include <gtest/gtest.h>

#include <string>

// Names each case by its `name` member (letters, digits and '_').
struct CaseName {
    template <class P>
    std::string operator()(const ::testing::TestParamInfo<P>& info) const {
        return std::string(info.param.name);
    }
};
