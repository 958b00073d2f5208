// The program's fixed texts. The Japanese texts are written here readably and
// stored as Shift_JIS, the code page of the systems the program is made for:
// this file is compiled with -fexec-charset=CP932, and, for the UTF-8 Windows
// program, once more with -fexec-charset=UTF-8 and PONDEL_FIXED_TEXT_CODE_PAGE
// 65001.
#include "text/fixed_texts.h"

#include "text/program_version.h"

// The settings format's version, which differs from the program's by design.
#define PONDEL_SETTINGS_VERSION "0.21"
#define PONDEL_COPYRIGHT "(C) 2026 Pondel developers"

#ifndef PONDEL_FIXED_TEXT_CODE_PAGE
#define PONDEL_FIXED_TEXT_CODE_PAGE 932
#endif

const unsigned kFixedTextCodePage = PONDEL_FIXED_TEXT_CODE_PAGE;

const char kWindowVersion[] = PONDEL_VERSION_TEXT;
const char kApplicationTitle[] = "Pondel Version " PONDEL_VERSION_TEXT;
const char kSettingsVersion[] = PONDEL_SETTINGS_VERSION;
const char kCopyrightLine[] = PONDEL_COPYRIGHT;

const char kNoticeHeading[] =
    "=== Pondel Ver." PONDEL_SETTINGS_VERSION " " PONDEL_COPYRIGHT " ===\n";

const char kTextNoMemory[] = "実行に必要なメモリが確保できませんでした。";
const char kTextCreateQuestionBefore[] = "設定ファイル[";
const char kTextCreateQuestionAfter[] = "]がありません。新規に作成しますか?";
const char kTextDefaultsWritten[] = "    デフォルト値で設定ファイル(.ini)を更新しました.";
const char kTextUsage[] = "    ファイル名を引き数に指定して起動して下さい.";
const char kTextStartFailedBefore[] = "[";
const char kTextStartFailedAfter[] = "]\nプロセスの起動に失敗しました. 設定ファイルを編集しますか?";
const char kTextSettingsPathTooLong[] = "設定ファイルのパスが長すぎます (1023 バイトまで):\n";
const char kTextArgumentTooLong[] =
    "]\nパスが長すぎるため、このファイルは起動するコマンドに渡せません (1023 バイトまで).";
const char kTextArgumentEndsInCharacter[] =
    "]\nファイル名が 2 バイト文字の途中で終わっているため、このファイルは起動するコマンドに"
    "1 つの引数として渡せません.";
const char kTextArgumentChangedByBatchFile[] =
    "]\nファイル名に % などコマンド プロンプトが書き換える文字があるため、このファイルは"
    "バッチ ファイルに渡せません.";
const char kTextArgumentNotInCodePage[] =
    "]\nファイル名にシステムのコード ページで表せない文字があるため、このファイルは起動する"
    "コマンドに渡せません. pondel-utf8.exe ならこのファイルを渡せます.";
const char kTextSettingsOfAnotherUser[] =
    "]\n設定ファイルかそのフォルダーが他のユーザーのものなので、この設定ファイルは使いません. "
    "設定は起動するコマンドを決めるため、自分か管理者のものだけを読み書きします.";
const char kTextStartedByPondel[] =
    "Pondel が起動したプログラムからまた Pondel が起動されたため、何も起動しません. "
    "設定のコマンドかデスクトップの既定のアプリが Pondel に戻っています.";
const char kTextNeedsUtf8CodePage[] =
    "pondel-utf8.exe は Windows 10 バージョン 1903 以降の UTF-8 のコード ページで動きます. "
    "このシステムはそのコード ページで起動しなかったため、何も起動しません.\n"
    "このシステムでは pondel.exe を使って下さい.";
