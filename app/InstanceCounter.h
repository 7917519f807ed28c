#pragma once
// Counts the running copies of the program through named shared memory, so
// that every copy picks its own log folder ("log", "log1", "log2", ...).
// The count only rises while copies run; once no copy runs any more, the
// next start counts from 0 again. The objects are private to the user.
#include <cstdint>
#include <string>

class InstanceCounter {
public:
    explicit InstanceCounter(const std::string& name = "GixClinetNO");
    ~InstanceCounter();
    InstanceCounter(const InstanceCounter&) = delete;
    InstanceCounter& operator=(const InstanceCounter&) = delete;

    // Registers this copy; false when the shared memory cannot be opened.
    [[nodiscard]] bool Open();
    // The count read before this copy's increment.
    int32_t GetInstanceNumber() const { return m_nNumber; }
    // "log" for the first copy, "log<N>" for the others.
    std::string GetLogFolder() const;
    void Close();

private:
    std::string m_dataName;
    std::string m_aliveName;
    int m_dataFd = -1;
    int m_aliveFd = -1;
    int32_t m_nNumber = 0;
};
