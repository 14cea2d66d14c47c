// Arduino's String over std::string, numbers formatted as Print does.
#include <WString.h>

#include <ctype.h>
#include <stdio.h>

namespace {

// Digits are put in front one by one, lowercase past 9, so 255 in base 16 is "ff", unlike Print's
// "FF"; a base outside 2 to 36 falls back to 10, and zero gives "0".
std::string inBase(unsigned long long n, unsigned base) {
    if (base < 2 || base > 36) base = 10;
    std::string s;
    do {
        const auto d = static_cast<char>(n % base);
        s.insert(s.begin(), static_cast<char>(d < 10 ? '0' + d : 'a' + d - 10));
        n /= base;
    } while (n != 0);
    return s;
}

// The sign appears in decimal only; subtracting from 0ull gives the magnitude of the most negative
// value without overflow.
std::string signedInBase(long long n, unsigned base) {
    return base == 10 && n < 0 ? "-" + inBase(0ull - static_cast<unsigned long long>(n), 10)
                               : inBase(static_cast<unsigned long long>(n), base);
}

// Decimals come from printf's "%.*f", so rounding follows the C library: 2.345 with 1 decimal
// gives "2.3".
std::string fixed(double n, unsigned char decimals) {
    char buffer[64];
    snprintf(buffer, sizeof buffer, "%.*f", static_cast<int>(decimals), n);
    return buffer;
}

}  // namespace

String::String(unsigned char n, unsigned char base) : s_(inBase(n, base)) {}
// In a base other than 10 a negative int or long is cast to its own unsigned width, so its digits
// show the type's two's complement.
String::String(int n, unsigned char base)
    : s_(base == 10 ? signedInBase(n, base) : inBase(static_cast<unsigned int>(n), base)) {}
String::String(unsigned int n, unsigned char base) : s_(inBase(n, base)) {}
String::String(long n, unsigned char base)
    : s_(base == 10 ? signedInBase(n, base) : inBase(static_cast<unsigned long>(n), base)) {}
String::String(unsigned long n, unsigned char base) : s_(inBase(n, base)) {}
String::String(float n, unsigned char decimals) : s_(fixed(n, decimals)) {}
String::String(double n, unsigned char decimals) : s_(fixed(n, decimals)) {}

// Lengths are compared first; characters go through unsigned char so tolower gets a valid value
// for bytes above 127.
bool String::equalsIgnoreCase(const String& s) const {
    if (s_.size() != s.s_.size()) return false;
    for (size_t i = 0; i < s_.size(); ++i)
        if (tolower(static_cast<unsigned char>(s_[i])) != tolower(static_cast<unsigned char>(s.s_[i]))) return false;
    return true;
}

// Reversed bounds are swapped, a start at or past the end gives an empty String, and the end is
// clamped: "hello".substring(3, 10) is "lo", and substring(4, 1) is "ell".
String String::substring(unsigned int from, unsigned int to) const {
    if (from > to) {
        const unsigned int t = from;
        from = to;
        to = t;
    }
    if (from >= s_.size()) return String();
    if (to > s_.size()) to = length();
    return String(s_.c_str() + from, to - from);
}

void String::replace(char find, char with) {
    for (char& c : s_)
        if (c == find) c = with;
}

// An empty find changes nothing. The search resumes after the inserted text, so a replacement that
// contains find is not matched again: "a" replaced by "aa" turns "aa" into "aaaa".
void String::replace(const String& find, const String& with) {
    if (find.s_.empty()) return;
    for (size_t at = s_.find(find.s_); at != std::string::npos; at = s_.find(find.s_, at + with.s_.size()))
        s_.replace(at, find.s_.size(), with.s_);
}

// An index past the end leaves the string as it is; std::string::erase shortens a count that runs
// past the end.
void String::remove(unsigned int index, unsigned int count) {
    if (index < s_.size()) s_.erase(index, count);
}

void String::toLowerCase() {
    for (char& c : s_) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
}

void String::toUpperCase() {
    for (char& c : s_) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
}

// A string of only whitespace becomes empty; otherwise the text between the first and last
// non-whitespace characters is kept.
void String::trim() {
    const size_t first = s_.find_first_not_of(" \t\r\n\f\v");
    if (first == std::string::npos) {
        s_.clear();
        return;
    }
    s_ = s_.substr(first, s_.find_last_not_of(" \t\r\n\f\v") - first + 1);
}

// At most size - 1 bytes are copied from index, and the buffer is always terminated; an index past
// the end gives "". With size 4, "hello" from index 1 gives "ell".
void String::toCharArray(char* buffer, unsigned int size, unsigned int index) const {
    if (buffer == nullptr || size == 0) return;
    size_t n = index < s_.size() ? s_.size() - index : 0;
    if (n > size - 1) n = size - 1;
    if (n > 0) memcpy(buffer, s_.data() + index, n);
    buffer[n] = '\0';
}

// Every other operator+ below turns its right-hand value into a String first, so numbers are
// formatted as the constructors above do it.
String operator+(const String& a, const String& b) {
    String s(a);
    s.concat(b);
    return s;
}
String operator+(const String& a, const char* b) { return a + String(b); }
String operator+(const char* a, const String& b) { return String(a) + b; }
String operator+(const String& a, char b) { return a + String(b); }
String operator+(const String& a, int b) { return a + String(b); }
String operator+(const String& a, unsigned int b) { return a + String(b); }
String operator+(const String& a, long b) { return a + String(b); }
String operator+(const String& a, unsigned long b) { return a + String(b); }
String operator+(const String& a, double b) { return a + String(b); }
