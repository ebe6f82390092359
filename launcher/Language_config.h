/*
 * Keeps the launcher's texts as writable static strings, so a text that a script assigns is what
 * later reads in the launcher get.
 */
#pragma once
// Every text the launcher shows, built in. The scripts can read (and replace) them by name.
#include <string>

// Used without an instance. The inline statics can be defined in this header and still exist once
// in the program, which is what lets scripts and launcher code share them.
class Language_config {
public:
    static inline std::string titleTextTip = "提示";
    static inline std::string permissionTextTip =
        "本游戏需要将额外的游戏资源下载存入外部存储空间，因而需要申请SD卡存取权限。";
    static inline std::string permissionAgainTextTip =
        "您已拒绝SD卡存储权限，因而无法进行游戏，游戏将无法正常开启，您可以再应用程序设定中重新打开此权限。";
    static inline std::string erro_down_md5TextTip = "下载的资源包有误，需要重新下载";
    static inline std::string titleTextNetworkError = "网络错误";
    static inline std::string contentTextNetworkError = "请检查网络设置";
    static inline std::string titleTextHttpError = "请求错误";
    static inline std::string contentTextHttpError = "请求错误，请重试";
    static inline std::string titleTextUpdatePackage = "版本更新";
    static inline std::string contentTextUpdatePackage = "有新版本需要更新，本次更新大小为";
    // {0:G} marks the place of the size; a replacement text without it has nowhere to show the
    // number.
    static inline std::string contentTextUpdatePackageEX =
        "有新版本需要更新\n本次更新大小为{0:G}\n建议使用WIFI网络";
    static inline std::string contentTextUpdatePackageMB = "建议使用WIFI网络";
    // Shown by Launcher::DiscardCheck under titleTextUpdatePackage.
    static inline std::string contentTextDiscardPackage = "该版本包已经废弃，不再使用。";
    // Shown by Launcher::login at the end of a repair run, where confirming quits the app.
    static inline std::string contentTextRestart = "请重启游戏!";
    static inline std::string tipTextNull = "";
    static inline std::string tipTextOnlineParam = "正在请求线上参数";
    static inline std::string tipTextUnzipAb = "正在解压资源(此过程不消耗任何流量)";
    static inline std::string tipTextCopy = "正在拷贝资源(此过程不消耗任何流量)";
    static inline std::string tipTextMd5File = "正在请求资源验证文件";
    static inline std::string tipTextCheckMd5 = "正在检测资源更新";
    static inline std::string tipTextUpdateAb = "正在为您下载资源包";
    static inline std::string tipTextCheckLua = "正在检测代码更新";
    static inline std::string tipTextUpdateLua = "正在更新代码";
    static inline std::string tipTextUnzipLua = "正在解压代码";
    static inline std::string tipTextServerList = "正在获取服务器列表";
    static inline std::string tipTextRetryGetOnlineParam = "正在获取服务器列表";
    static inline std::string tipTextUpdateAPK = "正在为您下载安装包";
    static inline std::string tipiosdownapk = "苹果自行前往AppStore下载!!";
    static inline std::string tipinstallapk = " 下载成功,是否开始安装?";
    // The slots are this download, its speed, and the minutes and seconds left. A replacement text
    // may reorder them but must keep their numbers.
    static inline std::string speedinfo = "本次下载 {0:G},速度 {1:G} 剩余时间 {2:G}分{3:G}秒";
    static inline std::string down_err = "下载错误";
    static inline std::string btngo = "确定";
    static inline std::string btnno = "取消";
    // Same word as titleTextTip but a separate string, so replacing one leaves the other.
    static inline std::string tip = "提示";
};
