// The host's real number: a double whose equality has a tolerance.
#pragma once

#include <cmath>
#include <concepts>
#include <iosfwd>

// Holds one double. Arithmetic is plain double arithmetic, and only comparisons apply kTolerance.
// Conversion is implicit both ways, so a PMReal goes wherever a double is taken.
class PMReal {
public:
    // Absolute, not relative, and the same at every magnitude: 0 equals 1e-9, and 1000 equals
    // 1000.000000005.
    static constexpr double kTolerance = 1e-8;

    constexpr PMReal() = default;
    constexpr PMReal(double v) : fValue(v) {}             // NOLINT: implicit by design
    constexpr operator double() const { return fValue; }  // NOLINT
    constexpr double Get() const { return fValue; }

    PMReal& operator+=(double v) {
        fValue += v;
        return *this;
    }
    PMReal& operator-=(double v) {
        fValue -= v;
        return *this;
    }
    PMReal& operator*=(double v) {
        fValue *= v;
        return *this;
    }
    PMReal& operator/=(double v) {
        fValue /= v;
        return *this;
    }
    PMReal operator-() const { return PMReal(-fValue); }

    // Not transitive: with 0, 0.6e-8 and 1.2e-8, a == b and b == c, yet a != c.
    friend bool operator==(PMReal a, PMReal b) { return std::fabs(a.fValue - b.fValue) < kTolerance; }
    // Less only by at least the tolerance: 1 < 1 + 1e-9 is false, while 1 < 1 + 1e-7 is true. So
    // for two tolerantly equal values, both a <= b and a >= b hold, and neither < nor > does.
    friend bool operator<(PMReal a, PMReal b) { return a.fValue < b.fValue && !(a == b); }
    friend bool operator>(PMReal a, PMReal b) { return b < a; }
    friend bool operator<=(PMReal a, PMReal b) { return !(b < a); }
    friend bool operator>=(PMReal a, PMReal b) { return !(a < b); }

    // Mixed comparisons with plain numbers go through the tolerant forms too.
    template <class T>
    requires std::is_arithmetic_v<T>
    friend bool operator==(PMReal a, T b) { return a == PMReal(double(b)); }
    // Each of these templates is an exact match for both arguments. It therefore wins over both
    // the PMReal pair and the built-in double comparison, each of which needs one conversion and
    // would tie with the other.
    template <class T>
    requires std::is_arithmetic_v<T>
    friend bool operator<(PMReal a, T b) { return a < PMReal(double(b)); }
    template <class T>
    requires std::is_arithmetic_v<T>
    friend bool operator<(T a, PMReal b) { return PMReal(double(a)) < b; }
    template <class T>
    requires std::is_arithmetic_v<T>
    friend bool operator>(PMReal a, T b) { return a > PMReal(double(b)); }
    template <class T>
    requires std::is_arithmetic_v<T>
    friend bool operator>(T a, PMReal b) { return PMReal(double(a)) > b; }
    template <class T>
    requires std::is_arithmetic_v<T>
    friend bool operator<=(PMReal a, T b) { return a <= PMReal(double(b)); }
    template <class T>
    requires std::is_arithmetic_v<T>
    friend bool operator<=(T a, PMReal b) { return PMReal(double(a)) <= b; }
    template <class T>
    requires std::is_arithmetic_v<T>
    friend bool operator>=(PMReal a, T b) { return a >= PMReal(double(b)); }
    template <class T>
    requires std::is_arithmetic_v<T>
    friend bool operator>=(T a, PMReal b) { return PMReal(double(a)) >= b; }

    friend std::ostream& operator<<(std::ostream& os, PMReal r);  // base/Printing.cpp

private:
    double fValue = 0.0;
};

// No tolerance and no rounding here: 0.1 + 0.2 keeps its double error, which only the comparisons
// hide.
inline PMReal operator+(PMReal a, PMReal b) { return PMReal(a.Get() + b.Get()); }
inline PMReal operator-(PMReal a, PMReal b) { return PMReal(a.Get() - b.Get()); }
inline PMReal operator*(PMReal a, PMReal b) { return PMReal(a.Get() * b.Get()); }
inline PMReal operator/(PMReal a, PMReal b) { return PMReal(a.Get() / b.Get()); }
// The mixed forms exist for the same reason as the mixed comparisons: 2 * r would otherwise tie
// between built-in double multiplication and this PMReal one.
template <class T>
requires std::is_arithmetic_v<T>
inline PMReal operator+(PMReal a, T b) { return PMReal(a.Get() + double(b)); }
template <class T>
requires std::is_arithmetic_v<T>
inline PMReal operator+(T a, PMReal b) { return PMReal(double(a) + b.Get()); }
template <class T>
requires std::is_arithmetic_v<T>
inline PMReal operator-(PMReal a, T b) { return PMReal(a.Get() - double(b)); }
template <class T>
requires std::is_arithmetic_v<T>
inline PMReal operator-(T a, PMReal b) { return PMReal(double(a) - b.Get()); }
template <class T>
requires std::is_arithmetic_v<T>
inline PMReal operator*(PMReal a, T b) { return PMReal(a.Get() * double(b)); }
template <class T>
requires std::is_arithmetic_v<T>
inline PMReal operator*(T a, PMReal b) { return PMReal(double(a) * b.Get()); }
template <class T>
requires std::is_arithmetic_v<T>
inline PMReal operator/(PMReal a, T b) { return PMReal(a.Get() / double(b)); }
template <class T>
requires std::is_arithmetic_v<T>
inline PMReal operator/(T a, PMReal b) { return PMReal(double(a) / b.Get()); }

inline PMReal Abs(PMReal r) { return PMReal(std::fabs(r.Get())); }
// std::round rounds halves away from zero: 2.5 gives 3, and -2.5 gives -3.
inline PMReal Round(PMReal r) { return PMReal(std::round(r.Get())); }
// std::lround rounds halves the same way as Round, so ToInt32(-1.5) is -2.
inline int32_t ToInt32(PMReal r) { return static_cast<int32_t>(std::lround(r.Get())); }
