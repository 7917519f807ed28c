#pragma once
// The one place a modal question (a message box, the colour dialog) is
// answered from. The window layer fills the slot when a display exists and
// empties it when the display goes; while it is empty the question gets its
// headless answer. Any thread may ask: the answerer is shared out under a
// lock and called without it.
#include <functional>
#include <memory>
#include <mutex>

namespace platform {

template <typename Signature>
class PresenterSlot {
public:
    using Presenter = std::function<Signature>;

    // An empty presenter empties the slot.
    void Set(Presenter presenter)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (presenter)
            m_presenter = std::make_shared<Presenter>(std::move(presenter));
        else
            m_presenter.reset();
    }

    // Null while the slot is empty.
    std::shared_ptr<Presenter> Get() const
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_presenter;
    }

private:
    mutable std::mutex m_lock;
    std::shared_ptr<Presenter> m_presenter;
};

} // namespace platform
