#pragma once
// Restores a process-wide setting when the test ends, whatever the test
// changed it to, so the next test (in any order) finds the value it started
// with.
#include <utility>

namespace testsupport {

template <typename T>
class SavedValue {
public:
    explicit SavedValue(T& value) : m_value(value), m_saved(value) {}
    SavedValue(T& value, T replacement) : m_value(value), m_saved(value) { m_value = std::move(replacement); }
    ~SavedValue() { m_value = std::move(m_saved); }
    SavedValue(const SavedValue&) = delete;
    SavedValue& operator=(const SavedValue&) = delete;

private:
    T& m_value;
    T m_saved;
};

} // namespace testsupport
