#include "launcher/Launcher_param.h"

#include "host/Downloader.h"

bool& Launcher_param::ignore_down_verify = Fwk::Util::Downloader::ignore_down_verify;
