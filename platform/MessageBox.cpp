#include "platform/MessageBox.h"

#include "platform/LogSink.h"

#include <memory>
#include <mutex>

namespace platform {
namespace {

std::mutex g_lock;
std::shared_ptr<MessageBoxPresenter> g_presenter;

} // namespace

int DefaultMessageBoxAnswer(uint32_t style)
{
    switch (style & 0xf) {
    case MB_YESNO:
    case MB_YESNOCANCEL:
        return IDNO;
    default:
        return IDOK;
    }
}

int MessageBox(const char* text, const char* caption, uint32_t style)
{
    std::shared_ptr<MessageBoxPresenter> presenter;
    {
        std::lock_guard<std::mutex> guard(g_lock);
        presenter = g_presenter;
    }
    if (presenter && *presenter)
        return (*presenter)(text ? text : "", caption ? caption : "", style);
    LogLine("msgbox", "[%s] %s\n", caption ? caption : "", text ? text : "");
    return DefaultMessageBoxAnswer(style);
}

void SetMessageBoxPresenter(MessageBoxPresenter presenter)
{
    std::lock_guard<std::mutex> guard(g_lock);
    if (presenter)
        g_presenter = std::make_shared<MessageBoxPresenter>(std::move(presenter));
    else
        g_presenter.reset();
}

} // namespace platform
