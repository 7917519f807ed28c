#pragma once
// One value handed to CGameScript::CallFunc: an argument by value, or a
// pointer that receives a result. Callers never build these by hand; the
// CallFunc template makes them from what it is given.
#include <cstdint>
#include <string>
#include <type_traits>

struct CallFuncValue {
    enum Kind : uint8_t { Integer, Number, Text, IntResult, UintResult, NumberResult, TextResult } kind;
    int64_t integer = 0;
    double number = 0.0;
    const char* text = nullptr;
    void* result = nullptr;
};

template <typename T>
CallFuncValue MakeCallFuncValue(T value)
{
    if constexpr (std::is_same_v<T, int*> || std::is_same_v<T, int32_t*>)
        return CallFuncValue{CallFuncValue::IntResult, 0, 0.0, nullptr, value};
    else if constexpr (std::is_same_v<T, unsigned*> || std::is_same_v<T, uint32_t*>)
        return CallFuncValue{CallFuncValue::UintResult, 0, 0.0, nullptr, value};
    else if constexpr (std::is_same_v<T, double*>)
        return CallFuncValue{CallFuncValue::NumberResult, 0, 0.0, nullptr, value};
    else if constexpr (std::is_same_v<T, std::string*>)
        return CallFuncValue{CallFuncValue::TextResult, 0, 0.0, nullptr, value};
    else if constexpr (std::is_integral_v<T>)
        return CallFuncValue{CallFuncValue::Integer, static_cast<int64_t>(value)};
    else if constexpr (std::is_floating_point_v<T>)
        return CallFuncValue{CallFuncValue::Number, 0, static_cast<double>(value)};
    else {
        static_assert(std::is_convertible_v<T, const char*>,
                      "CallFunc takes numbers, texts and int*, uint32_t*, double* or std::string* for results");
        return CallFuncValue{CallFuncValue::Text, 0, 0.0, value};
    }
}
