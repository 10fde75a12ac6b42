#pragma once

// How each kind of parameter value sits in the host's parameter record and in an array handle:
// numbers (booleans, integers, reals) as 8-byte floating-point values, texts as UTF-16 units
// each closed by a 0 unit. Used by the valued parameters only.

#include "framework/libpart/parameter.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Archi_frame
{

template <class Value> struct Parameter_codec;

// A number kind: cells as the record's floating-point values.
template <class Value> struct Parameter_number_codec
{
    static Value read_scalar(const Parameter_record& record);
    static void write_scalar(Parameter_record& record, const Value& value);
    // `count` cells from `size` bytes of an array handle; false when they do not fit.
    static bool read_array(const char* data, std::size_t size, std::size_t count,
                           std::vector<Value>* out);
    // The bytes the first `count` cells take in an array handle (missing cells as defaults).
    static std::size_t array_size(const std::vector<Value>& values, std::size_t count);
    static void write_array(char* data, const std::vector<Value>& values, std::size_t count);
    static bool same(const Value& a, const Value& b) { return a == b; }
};

template <> struct Parameter_codec<bool> : Parameter_number_codec<bool>
{
};
template <> struct Parameter_codec<std::int32_t> : Parameter_number_codec<std::int32_t>
{
};
template <> struct Parameter_codec<double> : Parameter_number_codec<double>
{
};

template <> struct Parameter_codec<std::u16string>
{
    static std::u16string read_scalar(const Parameter_record& record);
    static void write_scalar(Parameter_record& record, const std::u16string& value);
    static bool read_array(const char* data, std::size_t size, std::size_t count,
                           std::vector<std::u16string>* out);
    static std::size_t array_size(const std::vector<std::u16string>& values, std::size_t count);
    static void write_array(char* data, const std::vector<std::u16string>& values,
                            std::size_t count);
    static bool same(const std::u16string& a, const std::u16string& b) { return a == b; }
};

extern template struct Parameter_number_codec<bool>;
extern template struct Parameter_number_codec<std::int32_t>;
extern template struct Parameter_number_codec<double>;

} // namespace Archi_frame
