#pragma once
// A development test behaviour: a TCP client that connects to a development host, sends one
// fixed JSON test message and writes every message it receives to the engine's log. Frames
// are a 2-byte big-endian body length followed by the UTF-8 body, both ways. The socket is made
// when the component starts and closed when it is destroyed; `Connect` and `Send` are started
// by hand. The connect completes on a socket thread, which only sets the atomic `IsConnect`.
#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

#include "engine/Component.h"

class SocketClient : public VornEngine::Component {
public:
    ~SocketClient() override;

    // Settings: the development host as a numeric IPv4 address, its port, and the server name
    // that the test message carries.
    std::string developmentHost = "127.0.0.1";
    int32_t developmentPort = 8002;
    std::string developmentServer = "dev";

    void Connect();
    // Starts connecting; a socket error while starting is logged (also a second attempt while
    // one is under way), a host that is not a numeric IPv4 address or a port outside 0..65535
    // throws.
    void Connect(const std::string& host, int32_t port);
    // Sends the test message in one frame, if connected.
    void Send();

    // {"cmd": "coming","data": {"server_name": <developmentServer>,"pcid": "tt"}}
    std::string TestMessage() const;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Connect_Completed();                 // the connect completed at once
    void Connect_Completed(int socketError);  // on the socket thread
    void ConnectCompleted(int socketError);
    void ReceiveOnePack();
    void AwaitConnect();
    void Close();

    int clientSocket = -1;
    std::atomic<bool> IsConnect{false};
    std::string received_;  // the part of the next frame read so far
    std::thread connectThread_;
    std::atomic<bool> connectEnded_{true};  // the connect thread has nothing left to do
    int wakeFd_ = -1;                       // tells the connect thread to give up
};
