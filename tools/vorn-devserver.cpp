// vorn-devserver: serves a folder over HTTP on 127.0.0.1 the way the update file server does
// (ranges, content-length, ETag, content-md5) until it is interrupted, answers the launcher's
// online-parameter POST with a file's text, and logs every request on one line.
//
//   vorn-devserver --root out/server [--port 8080] [--online answer.json] [--online-path /online_param]
#include <signal.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>

#include "fileserver/FileServer.h"

int main(int argc, char** argv) {
    CLI::App app{"Serves a folder over HTTP on 127.0.0.1"};
    std::string root;
    int port = 0;
    bool noMd5 = false, quiet = false;
    std::string onlineFile, onlinePath = "/online_param";
    app.add_option("--root", root, "Folder to serve")->required()->check(CLI::ExistingDirectory);
    app.add_option("--online", onlineFile,
                   "Answer the online-parameter POST with this file's text (read at each request)")
        ->check(CLI::ExistingFile);
    app.add_option("--online-path", onlinePath,
                   "The path of the online-parameter POST: the path of the package's \"server_URL\"")
        ->capture_default_str();
    app.add_flag("--quiet", quiet, "Do not log the requests");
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
        if (!onlineFile.empty()) {
            server.Route("POST", onlinePath, [onlineFile](const VornServe::FileServer::Request&) {
                VornServe::FileServer::Reply reply;
                std::ifstream in(onlineFile, std::ios::binary);
                std::ostringstream text;
                text << in.rdbuf();
                if (!in) reply.status = 500;
                reply.body = text.str();
                reply.contentType = "application/json";
                return reply;
            });
        }
        static std::mutex out;
        if (!quiet)
            server.SetRequestLog([](const std::string& line) {
                std::lock_guard lock(out);
                std::printf("%s\n", line.c_str());
                std::fflush(stdout);
            });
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
