#include "model/numbers.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace grhw {
namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isSkippedByLenientReading(char c)
{
    return c == ' ' || c == '\t' || c == '\n';
}

int digitValue(char c, int base)
{
    int value = -1;
    if (c >= '0' && c <= '9') {
        value = c - '0';
    } else if (c >= 'a' && c <= 'f') {
        value = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
        value = c - 'A' + 10;
    }
    return value < base ? value : -1;
}

// Parses a decimal number (sign, digits, one point, exponent) from the start of `text`, which
// holds no skipped characters. Returns the length of the longest prefix that is a number.
std::size_t decimalNumberLength(std::string_view text)
{
    std::size_t pos = 0;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        ++pos;
    }
    std::size_t digits = 0;
    while (pos < text.size() && isDigit(text[pos])) {
        ++pos;
        ++digits;
    }
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        while (pos < text.size() && isDigit(text[pos])) {
            ++pos;
            ++digits;
        }
    }
    if (digits == 0) {
        return 0;
    }
    // An exponent counts only when at least one digit follows it.
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        std::size_t exponent = pos + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) {
            ++exponent;
        }
        if (exponent < text.size() && isDigit(text[exponent])) {
            while (exponent < text.size() && isDigit(text[exponent])) {
                ++exponent;
            }
            pos = exponent;
        }
    }
    return pos;
}

// A decimal number too large or too small for a double: infinity, or zero.
double beyondDoubleRange(std::string_view number)
{
    const std::size_t exponentAt = number.find_first_of("eE");
    const std::string_view mantissa = number.substr(0, exponentAt);
    long exponent = 0;
    if (exponentAt != std::string_view::npos) {
        std::string_view digits = number.substr(exponentAt + 1);
        const bool negative = !digits.empty() && digits.front() == '-';
        if (!digits.empty() && (digits.front() == '+' || negative)) {
            digits.remove_prefix(1);
        }
        digits.remove_prefix(std::min(digits.find_first_not_of('0'), digits.size()));
        // Saturates: any exponent this long is far beyond the range either way.
        for (const char c : digits.substr(0, 9)) {
            exponent = exponent * 10 + (c - '0');
        }
        exponent = negative ? -exponent : exponent;
    }
    // Where the first significant digit stands, as a power of ten.
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    const std::size_t first = mantissa.find_first_not_of("0.");
    if (first == std::string_view::npos) {
        return 0.0;
    }
    const long magnitude =
        first < point ? static_cast<long>(point - first) : -static_cast<long>(first - point - 1);
    return magnitude + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
}

double parseDecimal(std::string_view number)
{
    // Whole numbers of up to 15 digits (every code, rank and coordinate the editor writes) are
    // exact as doubles at every step, so they are read directly: Open reads some six per entry.
    constexpr std::size_t kExactDigits = 15;
    if (!number.empty() && number.size() <= kExactDigits &&
        std::all_of(number.begin(), number.end(), isDigit)) {
        double value = 0.0;
        for (const char c : number) {
            value = value * 10.0 + (c - '0');
        }
        return value;
    }
    // from_chars reads "." as the point whatever the user's locale (strtod would follow it, and
    // the windows set the locale from the environment), and takes no plus sign.
    const bool negative = number.front() == '-';
    if (number.front() == '+' || negative) {
        number.remove_prefix(1);
    }
    double value = 0.0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error == std::errc::result_out_of_range) {
        value = beyondDoubleRange(number);
    }
    return negative ? -value : value;
}

double readRadixDigits(std::string_view digits, int base)
{
    double value = 0.0;
    for (char c : digits) {
        const int digit = digitValue(c, base);
        if (digit < 0) {
            break;
        }
        value = value * base + digit;
    }
    return value;
}

std::string withoutSkippedCharacters(std::string_view text)
{
    std::string kept;
    kept.reserve(text.size());
    for (char c : text) {
        if (!isSkippedByLenientReading(c)) {
            kept.push_back(c);
        }
    }
    return kept;
}

std::string_view trimBlanks(std::string_view text)
{
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    return text;
}

std::string formatSignificant(double value, int significantDigits)
{
    if (value == 0.0) {
        return "0"; // also for -0
    }
    char buffer[64];
    // A whole number of no more digits than shown is its digits, as the general format writes
    // it: most texts (map coordinates, counters) are, and writing an integer costs a fraction of
    // rounding to significant digits.
    constexpr std::array<double, 16> kPowersOfTen = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                     1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const auto digits = static_cast<std::size_t>(std::clamp(significantDigits, 0, 15));
    if (std::abs(value) < kPowersOfTen[digits] && value == std::trunc(value)) {
        const auto [end, error] =
            std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(value));
        return {buffer, error == std::errc() ? end : buffer};
    }
    // Always "." as the point, whatever the user's locale; "E" marks an exponent.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value,
                                            std::chars_format::general, significantDigits);
    std::string text(buffer, error == std::errc() ? end : buffer);
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c == 'e' ? 'E' : c; });
    return text;
}

} // namespace

float nearestFloat(double value)
{
    constexpr double kLargest = std::numeric_limits<float>::max();
    return static_cast<float>(std::clamp(value, -kLargest, kLargest));
}

double readLenient(std::string_view text)
{
    const std::string kept = withoutSkippedCharacters(text);
    const std::string_view view(kept);
    if (view.size() >= 2 && view[0] == '&') {
        if (view[1] == 'H' || view[1] == 'h') {
            return readRadixDigits(view.substr(2), 16);
        }
        if (view[1] == 'O' || view[1] == 'o') {
            return readRadixDigits(view.substr(2), 8);
        }
    }
    const std::size_t length = decimalNumberLength(view);
    return length == 0 ? 0.0 : parseDecimal(view.substr(0, length));
}

std::optional<double> readStrict(std::string_view text)
{
    const std::string_view number = trimBlanks(text);
    std::size_t pos = 0;
    if (pos < number.size() && (number[pos] == '+' || number[pos] == '-')) {
        ++pos;
    }
    std::size_t digits = 0;
    bool seenPoint = false;
    for (; pos < number.size(); ++pos) {
        if (isDigit(number[pos])) {
            ++digits;
        } else if (number[pos] == '.' && !seenPoint) {
            seenPoint = true;
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0) {
        return std::nullopt;
    }
    return parseDecimal(number);
}

double roundHalfEven(double value)
{
    const double lower = std::floor(value);
    const double fraction = value - lower;
    if (fraction < 0.5) {
        return lower;
    }
    if (fraction > 0.5) {
        return lower + 1.0;
    }
    return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}

std::optional<std::int16_t> toEntryNumber(double value)
{
    if (std::isnan(value)) {
        return std::nullopt;
    }
    const double rounded = roundHalfEven(value);
    if (rounded < std::numeric_limits<std::int16_t>::min() ||
        rounded > std::numeric_limits<std::int16_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int16_t>(rounded);
}

std::optional<std::int16_t> readWhole(std::string_view text)
{
    const std::optional<double> value = readStrict(text);
    if (!value) {
        return std::nullopt;
    }
    return toEntryNumber(*value);
}

std::string numberText(double value)
{
    return formatSignificant(value, 15);
}

std::string numberText(float value)
{
    return formatSignificant(static_cast<double>(value), 7);
}

} // namespace grhw
