// vorn-devserver: serves a folder over HTTP on 127.0.0.1 the way the update file server does
// (ranges, content-length, ETag, content-md5) until it is interrupted.
//
//   vorn-devserver --root out/server [--port 8080] [--no-md5]
#include <signal.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <string>

#include "fileserver/FileServer.h"

int main(int argc, char** argv) {
    CLI::App app{"Serves a folder over HTTP on 127.0.0.1"};
    std::string root;
    int port = 0;
    bool noMd5 = false;
    app.add_option("--root", root, "Folder to serve")->required()->check(CLI::ExistingDirectory);
    app.add_option("--port", port, "Port (0: chosen by the system)")->check(CLI::Range(0, 65535));
    app.add_flag("--no-md5", noMd5, "Leave out the content-md5 header");
    CLI11_PARSE(app, argc, argv);

    // The server's threads inherit the blocked set, so only sigwait below sees the signals.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    try {
        VornServe::FileServer server(std::filesystem::absolute(root).string(), !noMd5, port);
        std::printf("serving %s at %s\n", root.c_str(), server.Url("").c_str());
        std::fflush(stdout);
        int sig = 0;
        sigwait(&signals, &sig);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vorn-devserver: %s\n", e.what());
        return 1;
    }
    return 0;
}
