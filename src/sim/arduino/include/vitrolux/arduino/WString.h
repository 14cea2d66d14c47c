// Arduino's String and the F() form of text kept in program memory, which
// is ordinary memory here.
#pragma once

#include <stddef.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "avr/pgmspace.h"

// Only declared: F() just retags a PSTR literal's pointer, and String's constructor casts it back
// to plain characters.
class __FlashStringHelper;
#define F(string_literal) (reinterpret_cast<const __FlashStringHelper*>(PSTR(string_literal)))
#define FPSTR(pstr_pointer) (reinterpret_cast<const __FlashStringHelper*>(pstr_pointer))

class String {
public:
    // A null pointer gives an empty string instead of constructing std::string from null; the
    // default argument makes String() empty too.
    String(const char* text = "") : s_(text != nullptr ? text : "") {}
    // With a null pointer the length is ignored and the result is empty; otherwise exactly length
    // bytes are copied, embedded zeros included, so text must hold that many.
    String(const char* text, unsigned int length) : s_(text != nullptr ? text : "", text != nullptr ? length : 0) {}
    String(const __FlashStringHelper* text) : String(reinterpret_cast<const char*>(text)) {}
    // Explicit, so a char never converts silently into a one-character String.
    explicit String(char c) : s_(1, c) {}
    explicit String(unsigned char n, unsigned char base = 10);
    explicit String(int n, unsigned char base = 10);
    explicit String(unsigned int n, unsigned char base = 10);
    explicit String(long n, unsigned char base = 10);
    explicit String(unsigned long n, unsigned char base = 10);
    explicit String(float n, unsigned char decimals = 2);
    explicit String(double n, unsigned char decimals = 2);

    unsigned int length() const { return static_cast<unsigned int>(s_.size()); }
    const char* c_str() const { return s_.c_str(); }
    bool reserve(unsigned int size) {
        s_.reserve(size);
        return true;
    }

    // The comma operator appends and then yields true, for each of the three overloads.
    bool concat(const String& s) { return s_ += s.s_, true; }
    bool concat(const char* s) { return s_ += (s != nullptr ? s : ""), true; }
    bool concat(char c) { return s_ += c, true; }
    // Any other type, such as a number, first becomes a String through the matching explicit
    // constructor, then is appended by the String overload.
    template <class T>
    bool concat(T n) {
        return concat(String(n));
    }
    // Takes any type that concat accepts, so s += 5 and s += "x" share one definition.
    template <class T>
    String& operator+=(const T& v) {
        concat(v);
        return *this;
    }

    // Out of range gives '\0' rather than throwing, which matches the terminating zero at index
    // length().
    char charAt(unsigned int i) const { return i < s_.size() ? s_[i] : '\0'; }
    void setCharAt(unsigned int i, char c) {
        if (i < s_.size()) s_[i] = c;
    }
    char operator[](unsigned int i) const { return charAt(i); }
    // Unlike the const form, this returns a reference to s_[i] without a bounds check, so i must
    // be below length().
    char& operator[](unsigned int i) { return s_[i]; }

    bool equals(const String& s) const { return s_ == s.s_; }
    bool equalsIgnoreCase(const String& s) const;
    bool operator==(const String& s) const { return s_ == s.s_; }
    // A null pointer compares as the empty string, so an empty String equals nullptr.
    bool operator==(const char* s) const { return s_ == (s != nullptr ? s : ""); }
    bool operator!=(const String& s) const { return !(*this == s); }
    bool operator!=(const char* s) const { return !(*this == s); }
    bool operator<(const String& s) const { return s_ < s.s_; }
    int compareTo(const String& s) const { return s_.compare(s.s_); }
    // rfind starting at position 0 can only match at the start, so this is a prefix test.
    bool startsWith(const String& prefix) const { return s_.rfind(prefix.s_, 0) == 0; }
    // The size check comes first so that the subtraction cannot wrap when the suffix is longer
    // than the string.
    bool endsWith(const String& suffix) const {
        return s_.size() >= suffix.s_.size() && s_.compare(s_.size() - suffix.s_.size(), suffix.s_.size(), suffix.s_) == 0;
    }

    // std::string::npos becomes -1 through position(), the not-found value these searches return.
    int indexOf(char c, unsigned int from = 0) const { return position(s_.find(c, from)); }
    int indexOf(const String& s, unsigned int from = 0) const { return position(s_.find(s.s_, from)); }
    int lastIndexOf(char c) const { return position(s_.rfind(c)); }
    String substring(unsigned int from) const { return substring(from, length()); }
    String substring(unsigned int from, unsigned int to) const;

    void replace(char find, char with);
    void replace(const String& find, const String& with);
    // Passes length() as the count, which is at least what remains after index, so everything from
    // index on goes.
    void remove(unsigned int index) { remove(index, length()); }
    void remove(unsigned int index, unsigned int count);
    void toLowerCase();
    void toUpperCase();
    void trim();

    // strtol stops at the first character that is not part of a number and gives 0 when none is,
    // e.g. "12ab" gives 12.
    long toInt() const { return strtol(s_.c_str(), nullptr, 10); }
    float toFloat() const { return strtof(s_.c_str(), nullptr); }
    double toDouble() const { return strtod(s_.c_str(), nullptr); }
    void toCharArray(char* buffer, unsigned int size, unsigned int index = 0) const;
    void getBytes(unsigned char* buffer, unsigned int size, unsigned int index = 0) const {
        toCharArray(reinterpret_cast<char*>(buffer), size, index);
    }

private:
    static int position(size_t p) { return p == std::string::npos ? -1 : static_cast<int>(p); }
    std::string s_;
};

// Free functions so that a plain char pointer can stand on the left, as in "x" + s.
String operator+(const String& a, const String& b);
String operator+(const String& a, const char* b);
String operator+(const char* a, const String& b);
String operator+(const String& a, char b);
String operator+(const String& a, int b);
String operator+(const String& a, unsigned int b);
String operator+(const String& a, long b);
String operator+(const String& a, unsigned long b);
String operator+(const String& a, double b);
