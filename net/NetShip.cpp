// What the shipyard's messages and a booth's new name do in the world.
#include "net/NetShip.h"

#include "app/CGameApp.h"
#include "base/LG.h"
#include "net/NetChaSync.h"
#include "scene/CShipFactory.h"
#include "scene/CWorldScene.h"
#include "world/CCharacter.h"

#include <algorithm>
#include <iterator>

namespace {

// Outside the range of the real modes, which start at 0.
constexpr int kUnknownMode = -1;

CShipFactory* ShipFactory()
{
    // The cast gives null for a missing scene as well as for any other kind of scene. The drop is
    // logged here, so callers only return.
    auto* world = dynamic_cast<CWorldScene*>(CGameApp::GetCurScene());
    CShipFactory* factory = world ? world->GetShipFactory() : nullptr;
    if (!factory)
        LG("protocol", "ship message outside the world scene; dropped\n");
    return factory;
}

// The list's mode for each list kind of the server.
int NpcShipMode(uint8_t kind)
{
    // The server's kind is the index: kind 0 gives mode 1, kind 1 gives mode 0, kind 2 gives mode
    // 3, and kinds from 7 up give kUnknownMode.
    static constexpr int kModes[] = {1, 0, 3, 4, 5, 6, 7};
    return kind < std::size(kModes) ? kModes[kind] : kUnknownMode;
}

void HideShown(ShipBuildForm& form)
{
    if (form.IsShown())
        form.Show(false);
}

} // namespace

void NetShipFormOpen(const stNetBoatInfo& record)
{
    CShipFactory* factory = ShipFactory();
    if (!factory)
        return;
    ShipBuildForm& form = factory->GetBuildForm();
    // Hidden first, while the form still has the type and boat id it was shown with.
    HideShown(form);
    form.SetType(ShipBuildForm::kBuildView);
    // Replaces the boat id that an earlier own-boat view may have left.
    form.SetBoatID(-1);
    if (!form.Open(record, true, nullptr))
        LG("protocol", "ship building form could not open\n");
}

void NetShipFormRefresh(const stNetBoatInfo& record)
{
    CShipFactory* factory = ShipFactory();
    // Type and boat id are not touched, so the refill serves whichever view is set. A missing
    // factory ends the test early and leaves only ShipFactory's log line.
    if (factory && !factory->GetBuildForm().Fill(record, true, nullptr))
        LG("protocol", "ship building form could not be refilled\n");
}

void NetShipFormMode1(uint32_t boatId, const char* name, const stNetBoatInfo& record)
{
    CShipFactory* factory = ShipFactory();
    if (!factory)
        return;
    ShipBuildForm& form = factory->GetBuildForm();
    HideShown(form);
    // Both are read before the setters below overwrite them; the failure path needs the old
    // values.
    const int type = form.GetType();
    const int32_t boat = form.GetBoatID();
    form.SetType(ShipBuildForm::kOwnBoatView);
    form.SetBoatID(static_cast<int32_t>(boatId));
    // Type and boat id must be set before this call. Only a failure goes on to the lines that
    // restore them.
    if (form.OpenBoat(record, false, name))
        return;
    LG("protocol", "ship building form could not open for boat %u\n", boatId);
    form.SetType(type);
    form.SetBoatID(boat);
}

void NetNpcShipList(uint32_t npcId, uint8_t kind, int count, const char (&names)[kNpcShipNames][kNpcShipNameSize])
{
    // Checked before anything is set, so an unknown kind cannot leave the list with a new kind or
    // NPC id but old rows.
    const int mode = NpcShipMode(kind);
    if (mode == kUnknownMode)
        return;
    CShipFactory* factory = ShipFactory();
    if (!factory)
        return;
    NpcShipForm& list = factory->GetNpcForm();
    list.SetKind(kind);
    list.SetNpcID(npcId);
    // One entry for each of the kNpcShipNames names; raising that constant needs more entries
    // here, or the added rows are null.
    const char* rows[kNpcShipNames] = {names[0], names[1], names[2]};
    // A count of 5 shows 3 rows.
    list.ShowList(std::min(count, kNpcShipNames), rows, mode);
}

void NetStallName(uint32_t worldId, const char* name)
{
    if (CCharacter* cha = FindCharacter(worldId, "NetStallName"))
        cha->SetStallName(name);
}
