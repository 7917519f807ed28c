#pragma once
// The game windows' forms without which the GUI does not start, in the form
// manager's default list as the sample scripts build them: the five box
// templates in form template 4, then each game window's form with the
// controls its manager looks up (the sections below name the windows). The
// chat box, which shows from the start, stands off the screen with its
// controls hidden and stays through Esc, so it takes neither the mouse nor
// the keys. A test that starts the application in a folder without the
// sample UI scripts writes them as its GUI script.
#include <filesystem>
#include <fstream>
#include <string>

namespace testsupport {

inline constexpr const char* kGameWindowForms =
    "UI_SetFormTempleteMax(5)\n"
    "local function Box(name, controls)\n"
    "  local form = UI_CreateForm(name, 0, 250, 110, 290, 240, 0, 1)\n"
    "  for _, c in ipairs(controls) do UI_CreateCompent(form, c[1], c[2], 210, 20, 20, c[3]) end\n"
    "  UI_SetButtonModalResult(UI_CreateCompent(form, 2, \"btnYes\", 70, 22, 90, 80), 2)\n"
    "  UI_AddFormToTemplete(form, 4)\n"
    "end\n"
    "Box(\"frmTrade\", {{1, \"labName\", 10}, {4, \"edtNumber\", 35}, {0, \"labPrice\", 60}})\n"
    "Box(\"frmSelect\", {{1, \"labInfo\", 30}})\n"
    "Box(\"frmNumber\", {{1, \"labInfo\", 20}, {4, \"edtNumber\", 50}})\n"
    "Box(\"frmPass\", {{1, \"labTitle\", 20}, {4, \"edtPassword\", 50}})\n"
    "Box(\"frmError\", {{1, \"labError\", 30}})\n"
    "local bag = UI_CreateForm(\"frmItem\", 0, 290, 320, 500, 202, 0, 1)\n"
    "UI_CreateCompent(bag, 20, \"grdItem\", 270, 130, 10, 158)\n"
    "for _, c in ipairs({{5, 'imgItem4'}, {0, 'labItemgoldnumber'}, {5, 'imgLock'}, {5, 'imgUnLock'},\n"
    "    {22, 'cmdLost'}}) do UI_CreateCompent(bag, c[1], c[2], 32, 32, 4, 4) end\n"
    "local skill = UI_CreateForm(\"frmSkill\", 0, 290, 420, 20, 80, 0, 1)\n"
    "for _, c in ipairs({{25, 'lstSkill'}, {25, 'lstSkillW'}, {25, 'lstSkillS'}, {0, 'labPoint'}, {0, 'labPoint1'}}) do\n"
    "    UI_CreateCompent(skill, c[1], c[2], 60, 20, 4, 4) end\n"
    "local fast = UI_CreateForm(\"frmFast\", 0, 398, 34, 350, 565, 0, 1)\n"
    "UI_CreateCompent(fast, 2, \"btnFastUp\", 18, 15, 378, 2)\n"
    "UI_CreateCompent(fast, 2, \"btnFastDown\", 18, 15, 378, 17)\n"
    "for j = 0, 11 do UI_CreateCompent(fast, 21, 'fscMainF' .. j, 30, 30, 2 + j * 31, 2) end\n"
    "local room = UI_CreateForm(\"frmShipRoom\", 0, 290, 170, 200, 150, 0, 1)\n"
    "UI_CreateCompent(room, 20, \"grdRoom\", 270, 132, 10, 28)\n"
    "UI_CreateForm(\"frmSystem\", 0, 180, 250, 310, 160, 0, 1)\n"
    "local chat = UI_CreateForm(\"frmMain800\", 0, 1, 1, -10, -10, 0, 0)\n"
    "UI_FormSetIsEscClose(chat, 0)\n"
    "for _, c in ipairs({{3, 'cboChannel'}, {4, 'edtSay'}, {6, 'lstOnSay'}, {6, 'lstOnSaySystem'},\n"
    "    {14, 'drpTitle'}, {14, 'drpTitleSystem'}, {8, 'chkChatOn'}, {2, 'btnCard'}, {6, 'lstCard'},\n"
    "    {2, 'btnChatFace'}, {10, 'grdFace'}, {2, 'btnBrow'}, {10, 'grdHeart'}, {2, 'btnAction'},\n"
    "    {10, 'grdAction'}}) do UI_SetIsShow(UI_CreateCompent(chat, c[1], c[2], 60, 20, 4, 4), 0) end\n"
    "local gm = UI_CreateForm(\"frmGM\", 0, 400, 60, 200, 300, 0, 1)\n"
    "UI_CreateCompent(gm, 4, \"edtGMSay\", 340, 20, 50, 20)\n"
    "local forbid = UI_CreateForm(\"frmForbid\", 0, 110, 166, 330, 400, 0, 1)\n"
    "for i, name in ipairs({'chkPersonal', 'chkNear', 'chkSystem', 'chkTeam', 'chkGuild', 'chkWorld', 'chkTrade'}) do\n"
    "    UI_CreateCompent(forbid, 8, name, 16, 16, 10, i * 22) end\n"
    "local talk = UI_CreateForm(\"frmNPCchat\", 0, 400, 300, 200, 120, 0, 1)\n"
    "UI_CreateCompent(talk, 18, \"memCtrl\", 372, 240, 14, 14)\n"
    "local offer = UI_CreateForm(\"frmNPCMission\", 0, 400, 360, 200, 100, 0, 1)\n"
    "UI_CreateCompent(offer, 19, \"memMission\", 372, 300, 14, 14)\n"
    "for i, name in ipairs({'btnYes', 'btnComplete', 'btnClose'}) do\n"
    "    UI_CreateCompent(offer, 2, name, 70, 24, i * 80, 326) end\n"
    "local log = UI_CreateForm(\"frmMission\", 0, 560, 380, 120, 90, 0, 1)\n"
    "UI_CreateCompent(log, 15, \"trvMission\", 200, 340, 10, 30)\n"
    "UI_CreateCompent(log, 19, \"memMiss\", 330, 304, 220, 30)\n"
    // The minimap, big map and map search windows, the barber (whose form is
    // looked up in template 1) and the team PK window.
    "local mini = UI_CreateForm(\"frmMinimap\", 0, 160, 198, 640, 0, 0, 1)\n"
    "UI_CreateCompent(mini, 5, \"imgMinimapRect\", 148, 148, 6, 22)\n"
    "UI_CreateCompent(mini, 1, \"labMapName\", 148, 16, 6, 4)\n"
    "for i = 0, 9 do UI_CreateCompent(mini, 1, 'labMapPos' .. i, 80, 16, 8, 152) end\n"
    "local big = UI_CreateForm(\"frmBigmap\", 0, 720, 500, 40, 30, 0, 1)\n"
    "UI_CreateCompent(big, 17, \"d3dCompent\", 700, 480, 10, 10)\n"
    "local search = UI_CreateForm(\"frmSearch\", 0, 160, 130, 480, 200, 0, 1)\n"
    "for i, c in ipairs({{4, 'edtLeft'}, {4, 'edtRight'}, {3, 'cboMap'}}) do\n"
    "    UI_CreateCompent(search, c[1], c[2], 48, 20, 10, i * 24) end\n"
    "local head = UI_CreateForm(\"frmHead\", 0, 310, 280, 240, 140, 0, 1)\n"
    "for i, c in ipairs({{22, 'cmdHead1'}, {22, 'cmdHead2'}, {22, 'cmdHead3'}, {22, 'cmdHead4'}, {0, 'labHairColor'},\n"
    "    {0, 'labHair'}, {0, 'labHairMoney'}, {2, 'btnLeftColor'}, {2, 'btnRightColor'}, {2, 'btnLeftHair'},\n"
    "    {2, 'btnRightHair'}, {2, 'btnLeft3d'}, {2, 'btnRight3d'}}) do\n"
    "    UI_CreateCompent(head, c[1], c[2], 20, 20, 4, i * 20) end\n"
    "UI_AddFormToTemplete(head, 1)\n"
    // The forge and the equipment-making window.
    "local forge = UI_CreateForm(\"frmNPCforge\", 0, 290, 330, 150, 150, 0, 1)\n"
    "for i, c in ipairs({{1, 'labForgeGold'}, {22, 'cmdForgeItem0'}, {22, 'cmdForgeItem1'}, {22, 'cmdForgeItem2'},\n"
    "    {7, 'proNPCforge'}, {2, 'btnForgeYes'}, {2, 'btnMillingYes'}, {6, 'lstForgeItemState'},\n"
    "    {5, 'imgMillingTitle'}}) do UI_CreateCompent(forge, c[1], c[2], 32, 32, 4, i * 34) end\n"
    "local make = UI_CreateForm(\"frmMakeEquip\", 0, 290, 330, 150, 150, 0, 1)\n"
    "for i, c in ipairs({{22, 'cmdRouLeau'}, {22, 'cmdLastEquip'}, {22, 'cmdItem0'}, {22, 'cmdItem1'}, {22, 'cmdItem2'},\n"
    "    {22, 'cmdItem3'}, {0, 'labForgeGold'}, {18, 'memForgeItemState'}, {2, 'btnForgeYes'}}) do\n"
    "    UI_CreateCompent(make, c[1], c[2], 32, 32, 4, i * 34) end\n"
    "local pk = UI_CreateForm(\"frmTeamPK\", 0, 500, 220, 150, 150, 0, 1)\n"
    "for i = 0, 1 do UI_CreateListView(pk, 'lstTeam' .. i, 235, 160, 10 + i * 245, 10, 5, 2) end\n"
    // The social window's four forms, which its start shows: like the chat
    // box off the screen, kept through Esc, their controls hidden so none
    // takes the keys or draws. The tree's groups carry the captions 465 to
    // 468.
    "local function Social(name, controls)\n"
    "  local form = UI_CreateForm(name, 0, 1, 1, -10, -10, 0, 0)\n"
    "  UI_FormSetIsEscClose(form, 0)\n"
    "  local made = {}\n"
    "  for i, c in ipairs(controls) do\n"
    "    made[c[2]] = UI_CreateCompent(form, c[1], c[2], 60, 20, 4, i * 22)\n"
    "    UI_SetIsShow(made[c[2]], 0)\n"
    "  end\n"
    "  return form, made\n"
    "end\n"
    "local qq, qqControls = Social(\"frmQQ\", {{2, 'btnAdd'}, {2, 'btnEdit'}, {15, 'trvEditor'}, {1, 'labMineName'},\n"
    "    {5, 'imgHead'}})\n"
    "for _, caption in ipairs({'Sessions', 'My friends', 'My team', 'Guild'}) do\n"
    "  UI_CreateGridNode(qqControls.trvEditor, UI_CreateTextItem(caption, 0), 1, 160, 19, -1) end\n"
    "for _, menu in ipairs({'frndMouseRight', 'groupMouseRight', 'roadMouseRight', 'ChatMouseRight', 'styMenu'}) do\n"
    "  UI_CreateCompent(qq, 27, menu, 100, 0, 0, 0) end\n"
    "Social(\"frmAddFriend\", {{2, 'btnYes'}, {4, 'edtTradeGold'}})\n"
    "Social(\"frmEdit\", {{2, 'btnYes'}, {4, 'edtTradeGold'}, {1, 'labName'}, {5, 'imgMhead'}, {8, 'chkChat'}})\n"
    "Social(\"frmdetails\", {{2, 'btnRefurbish'}})\n"
    // The HUD: the status panel with its portrait, the start menu, the
    // death form, the ship, follow and pet panels, the help pages and the
    // two menus on characters, all hidden.
    "local function Hud(name, controls)\n"
    "  local form = UI_CreateForm(name, 0, 200, 100, 10, 10, 0, 1)\n"
    "  for i, c in ipairs(controls) do UI_CreateCompent(form, c[1], c[2], 60, 20, 4, i * 2) end\n"
    "  return form\n"
    "end\n"
    "local detail = Hud(\"frmDetail\", {{7, 'proMainHP1'}, {7, 'proMainSP'}, {7, 'proMainEXP'}, {0, 'labMainID'},\n"
    "    {0, 'labMainLv'}, {5, 'imgLeader'}, {17, 'd3dSelfDown'}, {17, 'd3dSelf'}})\n"
    "UI_MenuAddText(UI_CreateCompent(detail, 27, 'selfMouseRight', 100, 0, 0, 0), 'Leave team')\n"
    "for _, title in ipairs({'tlCity', 'tlField'}) do UI_CreateCompent(chat, 29, title, 300, 24, 0, 0) end\n"
    "local menu = UI_CreateCompent(chat, 27, 'mainMouseRight', 100, 0, 0, 0)\n"
    "for _, text in ipairs({'Request trade', 'Add as friend', 'Invite to team', 'Leave team', 'Whisper', 'Ship trade',\n"
    "    'View stall', 'Team challenge', 'Duel'}) do UI_MenuAddText(menu, text) end\n"
    "Hud(\"frmMainFun\", {{2, 'btnQQ'}, {2, 'btnLevelUpHelp'}, {2, 'btnInfoCenter'}, {2, 'btnHelp'}})\n"
    "Hud(\"frmRelive\", {{0, 'labReCity'}, {2, 'btnYes'}})\n"
    "Hud(\"frmShipsail\", {{0, 'labCanonShow1'}, {0, 'labSailorShow1'}, {0, 'labLvship'}, {0, 'labExpship'},\n"
    "    {7, 'proSailor'}, {7, 'proCanon'}, {2, 'btnShip'}})\n"
    "Hud(\"frmFollow\", {{0, 'labFollow'}})\n"
    "Hud(\"frmMainPet\", {{0, 'labPetLv'}, {5, 'imgPetHead'}, {7, 'proPetHP'}, {7, 'proPetSP'}})\n"
    "local pictures = {{6, 'lstHelpList'}}\n"
    "for page = 1, 68 do for k = 1, 4 do table.insert(pictures, {5, 'imgHelpShow' .. page .. '_' .. k}) end end\n"
    "Hud(\"frmHelpSystem\", pictures)\n"
    "Hud(\"frmStartHelp\", {{2, 'btnOpenHelp'}})\n"
    "Hud(\"frmVHelp\", {{2, 'btnNo'}, {2, 'btnClose'}})\n"
    // The invitation popups' templates.
    "for _, t in ipairs({{'frmAcceptFrnd', 'labFrnd'}, {'frmAcceptGroup', 'labGroup'}}) do\n"
    "  Hud(t[1], {{1, t[2] .. 'Name'}, {1, t[2]}, {2, 'btnYes'}, {2, 'btnNo'}, {2, 'btnClose'}})\n"
    "end\n"
    // The HUD's four team frames.
    "for n = 1, 4 do\n"
    "  Hud('frmTeamMenber' .. n, {{7, 'proTeamMenber' .. n .. 'HP'}, {7, 'proTeamMenber' .. n .. 'SP'},\n"
    "    {1, 'labMenber' .. n .. 'Name'}, {1, 'labFLv'}, {5, 'imgobj'}, {5, 'imgLeader'}, {17, 'd3dDown'},\n"
    "    {17, 'd3dHead'}})\n"
    "end\n"
    // The guild challenge board and the guild list.
    "local pk = UI_CreateForm(\"frmGuildPK\", 0, 190, 200, 420, 132, 0, 1)\n"
    "for i = 0, 2 do\n"
    "  for j, name in ipairs({'labGuildName', 'labChallenger', 'labMoney'}) do\n"
    "    UI_CreateCompent(pk, 0, name .. i, 100, 16, j * 110 - 70, 36 + i * 30) end\n"
    "  UI_CreateCompent(pk, 2, 'btnCharge' .. i, 44, 20, 364, 34 + i * 30)\n"
    "end\n"
    "local ask = UI_CreateForm(\"frmConAsk\", 0, 180, 100, 440, 380, 0, 1)\n"
    "UI_CreateListView(ask, 'lstAsk', 420, 270, 10, 58, 5, 2)\n"
    "for i, name in ipairs({'btnName', 'btnNum', 'btnExp', 'btnApply'}) do\n"
    "  UI_CreateCompent(ask, 2, name, 70, 20, i * 80, 32) end\n"
    "for i, name in ipairs({'imgName1', 'imgBakAskH', 'imgBakAskH1', 'imgName2', 'imgBakAsk', 'imgBakAsk1'}) do\n"
    "  UI_CreateCompent(ask, 5, name, 16, 16, i * 20, 10) end\n"
    "for i, name in ipairs({'labTitleJ', 'labTitleD'}) do UI_CreateCompent(ask, 1, name, 200, 16, 10, i * 340) end\n"
    // The guild's management window, its motto editor and the founding form.
    "local manage = UI_CreateForm(\"frmManage\", 0, 420, 364, 190, 100, 0, 1)\n"
    "for i, name in ipairs({'labName', 'labMaxim', 'labState', 'labPeople', 'labNum', 'labExp', 'labMen', 'labReason',\n"
    "    'labRemain'}) do UI_CreateCompent(manage, 1, name, 200, 16, 10, i * 20) end\n"
    "for i, name in ipairs({'btnMaxim', 'btnSan', 'btnYes', 'btnNo', 'btnkick'}) do\n"
    "  UI_CreateCompent(manage, 2, name, 70, 22, i * 75, 300) end\n"
    "UI_CreateListView(manage, 'lstNum', 400, 100, 10, 36, 3, 2)\n"
    "UI_CreateListView(manage, 'lstAsk', 400, 100, 10, 150, 3, 2)\n"
    "UI_CreateCompent(manage, 11, 'pgePublic', 400, 300, 10, 30)\n"
    "local maxim = UI_CreateForm(\"frmEditMaxim\", 0, 300, 100, 250, 240, 0, 1)\n"
    "UI_CreateCompent(maxim, 4, 'edtMaxim', 272, 20, 14, 16)\n"
    "UI_CreateCompent(maxim, 2, 'btnYes', 70, 24, 70, 60)\n"
    "local found = UI_CreateForm(\"frmName\", 0, 300, 150, 250, 180, 0, 1)\n"
    "for i, name in ipairs({'edtName', 'edtPCode', 'edtPCode2'}) do UI_CreateCompent(found, 4, name, 166, 20, 120, i * 28) end\n"
    "UI_SetButtonModalResult(UI_CreateCompent(found, 2, 'btnYes', 70, 24, 70, 112), 2)\n"
    "UI_SetButtonModalResult(UI_CreateCompent(found, 2, 'btnNo', 70, 24, 160, 112), 3)\n"
    "local state = UI_CreateForm(\"frmState\", 0, 260, 420, 20, 90, 0, 1)\n"
    "for i, name in ipairs({'labStateName', 'labStateGuid', 'labStateJob', 'labStateLevel', 'labStatePoint',\n"
    "    'labSkillPoint', 'labFameShow', 'labStateEXP', 'labStateHP', 'labStateSP'}) do\n"
    "  UI_CreateCompent(state, 1, name, 100, 16, 10, i * 18) end\n"
    "for i, name in ipairs({'btnStr', 'btnAgi', 'btnCon', 'btnSta', 'btnDex'}) do\n"
    "  UI_CreateCompent(state, 2, name, 20, 20, 150, i * 22) end\n"
    "local function OptionGroups(form, names)\n"
    "  for i, name in ipairs(names) do\n"
    "    local group = UI_CreateCompent(form, 9, name, 150, 16, 100, i * 20)\n"
    "    for j = 1, 3 do UI_AddGroupBox(group, UI_CreateCompent(form, 8, name .. j, 16, 16, j * 20, 0)) end\n"
    "  end\n"
    "end\n"
    "OptionGroups(UI_CreateForm(\"frmVideo\", 0, 280, 250, 260, 150, 0, 1), {'cbxTexture', 'cbxMovie', 'cbxCamera',\n"
    "    'cbxTrail', 'cbxColor', 'cbxSize', 'cbxModel', 'cbxQuality'})\n"
    "local audio = UI_CreateForm(\"frmAudio\", 0, 240, 120, 280, 220, 0, 1)\n"
    "for i, name in ipairs({'proAudioMusic', 'proAudioMidi'}) do UI_CreateCompent(audio, 7, name, 140, 10, 80, i * 28) end\n"
    "OptionGroups(UI_CreateForm(\"frmGame\", 0, 280, 136, 260, 220, 0, 1), {'cbxRunmodel', 'cbxLockmodel', 'cbxHelpmodel'})\n"
    // The second password's windows: create, change, enter, the note under
    // the create form and the digit pad, each hidden.
    "local function Pwd(name, x, controls)\n"
    "  local form = UI_CreateForm(name, 0, 130, 130, x, 160, 0, 1)\n"
    "  for i, c in ipairs(controls) do\n"
    "    UI_CreateCompent(form, c[1], c[2], 28, 24, 4 + (i % 4) * 30, math.floor(i / 4) * 30) end\n"
    "end\n"
    "Pwd(\"frmDoublePwdCreate\", 200, {{4, 'edtDoublePwdCreate'}, {4, 'edtDoublePwdCreateRetry'}, {2, 'btnYes'},\n"
    "    {2, 'btnNo'}})\n"
    "Pwd(\"frmDoublePwdAlter\", 200, {{4, 'edtDoublePwdAlterOld'}, {4, 'edtDoublePwdAlterNew'},\n"
    "    {4, 'edtDoublePwdAlterNewRetry'}, {2, 'btnYes'}, {2, 'btnNo'}})\n"
    "Pwd(\"frmDoublePwd\", 200, {{4, 'edtDoublePwd'}, {2, 'btnYes'}, {2, 'btnNo'}})\n"
    "Pwd(\"frmDoublePwdInfo\", 200, {})\n"
    "local digits = {{2, 'btnClear'}}\n"
    "for digit = 0, 9 do table.insert(digits, {2, 'btnNum' .. digit}) end\n"
    "Pwd(\"frmDoublePwdInput\", 330, digits)\n"
    // The NPC shop with its page and three grids, the storage and the sea
    // trade exchange (looked up in template 1).
    "local shop = UI_CreateForm(\"frmNPCtrade\", 0, 320, 330, 100, 100, 0, 1)\n"
    "UI_CreateCompent(shop, 11, \"pgeNPCtrade\", 300, 292, 10, 28)\n"
    "for _, name in ipairs({'grdNPCtradeWeapon', 'grdNPCtradeEquip', 'grdNPCtradeOther'}) do\n"
    "  UI_CreateCompent(shop, 20, name, 300, 256, 10, 64) end\n"
    "local storage = UI_CreateForm(\"frmNPCstorage\", 0, 290, 300, 150, 100, 0, 1)\n"
    "UI_CreateCompent(storage, 20, \"grdNPCstorage\", 270, 256, 10, 34)\n"
    "UI_CreateCompent(storage, 0, \"labOwnerName\", 250, 16, 10, 10)\n"
    "local sea = UI_CreateForm(\"frmSeaTrade\", 0, 290, 400, 100, 60, 0, 1)\n"
    "for i, name in ipairs({'grdItemSale', 'grdItemBuy'}) do UI_CreateCompent(sea, 20, name, 270, 80, 10, i * 100) end\n"
    "UI_AddFormToTemplete(sea, 1)\n"
    // The player trade window and the booth window of template 1.
    "local trade = UI_CreateForm(\"frmPlayertrade\", 0, 280, 380, 290, 100, 0, 1)\n"
    "for i, c in ipairs({{1, 'labOtherGold'}, {1, 'labSelfGold'}, {8, 'chkYes'}, {8, 'chkTrade'}, {2, 'btnYes'},\n"
    "    {2, 'btnTrade'}, {2, 'btnGold'}}) do UI_CreateCompent(trade, c[1], c[2], 60, 20, 4, i * 22) end\n"
    "for i, name in ipairs({'grdSale', 'grdBuy'}) do\n"
    "  UI_SetGridContent(UI_CreateCompent(trade, 20, name, 260, 110, 10, i * 120), 3, 7) end\n"
    "local booth = UI_CreateForm(\"frmBooth\", 0, 290, 300, 150, 150, 0, 1)\n"
    "for i, c in ipairs({{0, 'lblOwnerName'}, {4, 'edtBoothName'}, {2, 'btnSetupBooth'}, {2, 'btnPullStakes'}}) do\n"
    "    UI_CreateCompent(booth, c[1], c[2], 60, 20, 4, i * 22) end\n"
    "UI_SetGridContent(UI_CreateCompent(booth, 20, 'grdBoothItem', 270, 196, 10, 100), 3, 6)\n"
    "UI_AddFormToTemplete(booth, 1)\n";

// Writes the forms, after `extra`, as the GUI script of the working folder.
inline void WriteGameWindowForms(const std::string& extra = {})
{
    std::filesystem::create_directories("scripts/lua");
    std::ofstream("scripts/lua/gui.tlu", std::ios::binary) << extra << kGameWindowForms;
}

// The map editor's panel, which the GUI needs in editor mode: the sample's
// panel script, run after the GUI script as the form manager runs it, with
// the sample helpers and texts it builds with loaded first.
inline void WriteEditorPanel()
{
    const std::filesystem::path forms = std::filesystem::path(GIX_SOURCE_DIR) / "gamedata/scripts/lua/forms";
    std::filesystem::create_directories("scripts/lua/forms");
    for (const char* name : {"helper.tlu", "texts.tlu"})
        std::filesystem::copy_file(forms / name, std::filesystem::path("scripts/lua/forms") / name,
                                   std::filesystem::copy_options::overwrite_existing);
    std::ifstream panel(forms / "editor.tlu", std::ios::binary);
    std::ofstream("scripts/lua/forms/editor.tlu", std::ios::binary)
        << "UI_LoadScript(\"scripts/lua/forms/helper.tlu\")\n" << panel.rdbuf();
}

} // namespace testsupport
