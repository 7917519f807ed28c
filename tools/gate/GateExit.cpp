// The gate's check of the second password that unlocks the bag (32); the
// world's accounts keep only its digest.
#include "tools/gate/Gate.h"

namespace gixgate {

bool Gate::IsSecondPassword(const std::string& digest)
{
    std::lock_guard<std::mutex> hold(m_lock);
    const GateAccount* account = _LoggedIn();
    return account && !account->doublePwdDigest.empty() && digest == account->doublePwdDigest;
}

} // namespace gixgate
