#pragma once
// The meeting behind the duel panel's CONNECT: connect to the room service, join a random room or
// create one, and go to the duel scene. The panel says what is happening and what failed, and BACK
// leaves at every step; whenever no match follows the entry fee goes back.
#include <string>

#include "platform/engine.h"
#include "platform/net.h"

namespace quiver {

class Launcher : public net::NetworkBehaviour {
public:
    engine::Text* feedbackText = nullptr;
    engine::GameObject* controlPanel = nullptr;  // the panel's name field and CONNECT
    engine::Text* loaderAnime = nullptr;         // shown while connecting and joining
    engine::GameObject* panel = nullptr;         // the duel panel itself (BACK hides it)
    engine::Button* connectButton = nullptr;     // made interactable again when the meeting ends
    int maxPlayersPerRoom = 4;
    bool isConnecting = false;

    // The connect step (after the menu has taken the entry fee).
    void Connect();
    // The panel's BACK: ends a meeting under way (the fee goes back) and closes the panel.
    void Back();

    bool meeting() const { return isConnecting || joining_; }

    void OnConnectedToServer() override;
    void OnJoinRandomFailed(const std::string& message) override;
    void OnCreateRoomFailed(const std::string& message) override;
    void OnJoinedRoom() override;
    void OnDisconnected(const std::string& cause) override;

private:
    void Feedback(const std::string& text);
    void JoinRandom();
    void Failed(const std::string& text);
    void ControlsBack();
    bool joining_ = false;
};

}  // namespace quiver
