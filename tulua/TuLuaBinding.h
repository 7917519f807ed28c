#pragma once
// The machinery behind the templates of TuLua.h: the value types of the type
// texts, the C++ types that carry them, and the type-erased bindings and
// arguments the library works with. Callers use TuLua.h.
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

struct lua_State;

namespace tulua {

inline constexpr size_t kMaxParams = 12;

enum class Type : uint8_t { Int, Float, Text, UChar, UShort };

// The type a parameter of a registered function must have for each type text.
template <typename T>
struct TypeOf;
template <>
struct TypeOf<int> {
    static constexpr Type value = Type::Int;
};
template <>
struct TypeOf<float> {
    static constexpr Type value = Type::Float;
};
template <>
struct TypeOf<const char*> {
    static constexpr Type value = Type::Text;
};
template <>
struct TypeOf<char*> {
    static constexpr Type value = Type::Text;
};
template <>
struct TypeOf<unsigned char> {
    static constexpr Type value = Type::UChar;
};
template <>
struct TypeOf<unsigned short> {
    static constexpr Type value = Type::UShort;
};

// Splits a comma-separated type text, blanks around the names trimmed. False
// for an unknown name, an empty entry or more than `limit` entries.
bool ParseTypeList(std::string_view text, size_t limit, std::vector<Type>& types);

// The arguments of the script call being served, 1-based as in the call.
class ArgReader {
public:
    explicit ArgReader(lua_State* state) : m_state(state) {}

    template <typename T>
    T Get(int index) const
    {
        if constexpr (std::is_same_v<T, int>)
            return Int(index);
        else if constexpr (std::is_same_v<T, float>)
            return Float(index);
        else if constexpr (std::is_same_v<T, unsigned char>)
            return static_cast<unsigned char>(Int(index));
        else if constexpr (std::is_same_v<T, unsigned short>)
            return static_cast<unsigned short>(Int(index));
        else if constexpr (std::is_same_v<T, const char*>)
            return Text(index);
        else
            return const_cast<char*>(Text(index));
    }

private:
    int Int(int index) const;
    float Float(int index) const;
    const char* Text(int index) const;

    lua_State* m_state;
};

class Binding {
public:
    virtual ~Binding() = default;
    virtual int Call(const ArgReader& args) = 0;
};

template <typename... Args>
class FunctionBinding : public Binding {
public:
    explicit FunctionBinding(int (*function)(Args...)) : m_function(function) {}
    int Call(const ArgReader& args) override { return _Call(args, std::index_sequence_for<Args...>{}); }

private:
    template <size_t... I>
    int _Call(const ArgReader& args, std::index_sequence<I...>)
    {
        return m_function(args.Get<Args>(static_cast<int>(I) + 1)...);
    }

    int (*m_function)(Args...);
};

bool RegisterBinding(const char* name, const char* resultType, const char* paramTypes, int reserved,
                     std::span<const Type> signature, std::unique_ptr<Binding> binding);

// An argument of a call into the scripts, as the caller passed it.
struct Arg {
    enum Kind : uint8_t { Integer, Number, Text } kind;
    int64_t integer = 0;
    double number = 0.0;
    const char* text = nullptr;
};

template <typename T>
Arg MakeArg(T value)
{
    if constexpr (std::is_integral_v<T>)
        return Arg{Arg::Integer, static_cast<int64_t>(value)};
    else if constexpr (std::is_floating_point_v<T>)
        return Arg{Arg::Number, 0, static_cast<double>(value)};
    else {
        static_assert(std::is_convertible_v<T, const char*>, "script arguments are numbers or texts");
        return Arg{Arg::Text, 0, 0.0, value};
    }
}

void* CallScript(const char* name, const char* resultTypes, const char* paramTypes, std::span<const Arg> args);

} // namespace tulua
