#pragma once
// The transport library throws only for construction failures and broken
// set-up; every failure on an open connection becomes a close reason instead.
// Each message says where it was thrown and why:
//   "文件:" path " 行:" line " 描述:" description
#include <cstdint>
#include <exception>
#include <memory>

namespace jzr {

class excp : public std::exception {
public:
    explicit excp(const char* text);
    // A copy takes the text over, so the copies made while throwing never
    // free it twice; the source is left without text.
    excp(const excp& other) noexcept;
    excp& operator=(const excp&) = delete;
    ~excp() override;

    const char* what() const noexcept override;

private:
    mutable std::unique_ptr<char[]> m_text;
};

// Creating a lock or semaphore failed.
class excpSync : public excp {
public:
    using excp::excp;
};

// A pool, a queue or a pooled object could not get its memory.
class excpMem : public excp {
public:
    using excp::excp;
};

// The system refused a new thread.
class excpThrd : public excp {
public:
    using excp::excp;
};

class dstrbuf;

// A text builder whose storage comes from the pool of text buffers, so that
// composing an exception message needs no fresh allocation in the common case.
// A text longer than one buffer gets a buffer of several blocks.
class dstring {
public:
    explicit dstring(const char* text = nullptr);
    ~dstring();
    dstring(const dstring&) = delete;
    dstring& operator=(const dstring&) = delete;

    // Makes room for `length` bytes and returns the capacity held; 0 gives
    // the buffer back.
    uint32_t Reserve(uint32_t length);
    dstring& AppendText(const char* text);
    dstring& AppendInt64(int64_t value);
    const char* c_str() const;

private:
    uint32_t _Length() const;

    dstrbuf* m_buffer = nullptr;
    bool m_fresh = true;
};

// Composes the message of a throw site and throws E by value.
template <class E>
[[noreturn]] void ThrowAt(const char* file, int line, const char* description)
{
    dstring text("文件:");
    text.AppendText(file).AppendText(" 行:").AppendInt64(line).AppendText(" 描述:").AppendText(description);
    throw E(text.c_str());
}

} // namespace jzr

#define JZR_THROW(ExcpClass, description) ::jzr::ThrowAt<::jzr::ExcpClass>(__FILE__, __LINE__, description)
