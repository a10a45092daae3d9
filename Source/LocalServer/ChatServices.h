#pragma once

class TLocalServer;

// "ZOLTChatSvc" (and the core name "ChatSvc"): chat between the logged-in users, for sessions
// whose user holds "CHAT" (others are refused with EZOLTPermissionDenied).
// - The sender of a message or a typing action is the session's user, never what the message
//   says; both reach only the addressee's sessions that listen to "ZOLTChatEvt".
// - A user's presence is offline while none of his sessions is logged in, otherwise the status
//   he last chose (available until he chooses); it lives in memory only.
// - Groups are shared by all users and stored in ChatGroups; the uncategorized group holds
//   every user without a group of his own and can be neither renamed nor deleted.
// - Status, group and membership changes reach every listening session but the caller's,
//   which tells its own windows; a move reaches the caller's too (its windows hear of it from
//   no one else).
// The contract's 8-bit strings carry UTF-8 bytes: names go out that way, group names are
// read back from them, and message texts are relayed as they came.
void RegisterChatServices(TLocalServer &server);
