/*
 * Takes the player from CONNECT into a room: connect if necessary, try a random room, create one
 * if that fails, and open the duel scene. isConnecting and joining_ mark the step under way, and
 * the callbacks check them so that a late answer to an abandoned meeting is ignored. Failures end
 * in Failed, which clears both flags, restores the controls and returns the fee.
 */
#include "duel/launcher.h"

#include "duel/duel_entry.h"
#include "duel/duel_protocol.h"
#include "platform/engine/ui_null_safe.h"

namespace quiver {

using namespace engine;
using net::Network;

void Launcher::Feedback(const std::string& text) {
    SetText(feedbackText, text);
}

void Launcher::Connect() {
    // CONNECT has just taken the entry fee: it is kept on record until a match starts.
    DuelEntry::FeeTaken();
    Network::SetAutomaticallySyncScene(true);
    Feedback("");
    Show(controlPanel, false);
    Show(loaderAnime, true);
    if (Network::IsConnected()) {
        Feedback("Joining Room...");
        JoinRandom();
        return;
    }
    Feedback("Connecting...");
    isConnecting = Network::Connect(duel::kGameVersion);
    if (!isConnecting) Failed("Could not connect to the duel server");
}

void Launcher::JoinRandom() {
    joining_ = true;
    if (!Network::JoinRandomRoom()) Failed("Could not join a room");
}

void Launcher::OnConnectedToServer() {
    if (!isConnecting) return;
    isConnecting = false;
    Feedback("Joining Room...");
    JoinRandom();
}

// Finding no room is an ordinary outcome, so the same step goes on with a new room and joining_
// stays set until OnJoinedRoom.
void Launcher::OnJoinRandomFailed(const std::string& /*message*/) {
    if (!joining_) return;
    net::RoomOptions options;
    options.maxPlayers = maxPlayersPerRoom;
    if (!Network::CreateRoom(options)) Failed("Could not create a room");
}

void Launcher::OnCreateRoomFailed(const std::string& message) {
    if (joining_) Failed("Could not create a room: " + message);
}

void Launcher::OnJoinedRoom() {
    if (!joining_) return;
    joining_ = false;
    // The first player opens the duel scene; a later one is brought into it by the room.
    if (net::Room* room = Network::CurrentRoom(); room && room->PlayerCount() == 1) Network::LoadLevel(duel::kDuelScene);
}

void Launcher::OnDisconnected(const std::string& cause) {
    if (meeting()) Failed("Connection lost: " + cause);
}

void Launcher::Failed(const std::string& text) {
    Debug::LogWarning("duel: " + text);
    isConnecting = joining_ = false;
    Feedback(text);
    ControlsBack();
    DuelEntry::Refund();
}

void Launcher::ControlsBack() {
    Show(controlPanel, true);
    Show(loaderAnime, false);
    if (connectButton) connectButton->interactable = true;
}

void Launcher::Back() {
    // This must be read before the next line, because meeting() looks at the flags cleared there.
    const bool wasMeeting = meeting() || Network::InRoom();
    // With the flags down, the OnDisconnected that follows a Disconnect here finds no meeting and
    // reports no failure.
    isConnecting = joining_ = false;
    if (Network::InRoom())
        Network::LeaveRoom();
    else if (Network::State() == net::ClientState::Connecting || Network::State() == net::ClientState::Joining)
        Network::Disconnect();
    if (wasMeeting || DuelEntry::pending()) DuelEntry::Refund();
    Feedback("");
    ControlsBack();
    Show(panel, false);
}
}  // namespace quiver
