#include "world/CSynchroManage.h"

CSynchroManage& GetSynchroManage()
{
    static CSynchroManage manage;
    return manage;
}
