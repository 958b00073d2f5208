; The setup program's own texts, in English and Japanese: a Japanese UI
; language gets the Japanese ones, every other the English.

LangString WelcomeText ${LANG_ENGLISH} "This installs Pondel ${VERSION} for you alone, into $INSTDIR; no administrator is needed.$\r$\n$\r$\nIt adds Pondel to the Send To menu and to Explorer's Open with, and a Start menu entry $\"Pondel settings$\" that opens the settings file. Settings files that are there already are kept.$\r$\n$\r$\n$_CLICK"
LangString WelcomeText ${LANG_JAPANESE} "Pondel ${VERSION} をこのユーザー用に $INSTDIR へインストールします。管理者の権限は要りません。$\r$\n$\r$\n「送る」メニューとエクスプローラーの「プログラムから開く」に Pondel を加え、設定ファイルを開くスタート メニューの項目「Pondel settings」を作ります。すでにある設定ファイルはそのまま残ります。$\r$\n$\r$\n$_CLICK"

LangString ProgramPageTitle ${LANG_ENGLISH} "Which program"
LangString ProgramPageTitle ${LANG_JAPANESE} "使うプログラム"
LangString ProgramPageSubtitle ${LANG_ENGLISH} "Choose the program that Send To, Open with and the Start menu start."
LangString ProgramPageSubtitle ${LANG_JAPANESE} "「送る」、「プログラムから開く」、スタート メニューが起動するプログラムを選んでください。"
LangString ProgramPageText ${LANG_ENGLISH} "Both programs are installed and do the same; they differ in the file names they take. You can run setup again to change the choice."
LangString ProgramPageText ${LANG_JAPANESE} "どちらのプログラムもインストールされ、働きは同じです。違いは扱えるファイル名です。選び直すにはセットアップをもう一度実行してください。"
LangString Utf8ChoiceText ${LANG_ENGLISH} "pondel-utf8.exe: file names in any script"
LangString Utf8ChoiceText ${LANG_JAPANESE} "pondel-utf8.exe: どの文字のファイル名も扱えます"
LangString Utf8ChoiceDetail ${LANG_ENGLISH} "Windows 10 version 1903 and later. Its settings file, pondel-utf8.ini, is UTF-8."
LangString Utf8ChoiceDetail ${LANG_JAPANESE} "Windows 10 バージョン 1903 以降で動きます。設定ファイル pondel-utf8.ini は UTF-8 です。"
LangString AnsiChoiceText ${LANG_ENGLISH} "pondel.exe: file names in the system's code page"
LangString AnsiChoiceText ${LANG_JAPANESE} "pondel.exe: システムのコード ページのファイル名を扱います"
LangString AnsiChoiceDetail ${LANG_ENGLISH} "Every Windows. Its settings file, pondel.ini, is in the system's code page, as settings files of earlier versions are."
LangString AnsiChoiceDetail ${LANG_JAPANESE} "どの Windows でも動きます。設定ファイル pondel.ini はシステムのコード ページ (日本語の Windows では Shift_JIS) で、これまでの設定ファイルがそのまま使えます。"

LangString FinishRunText ${LANG_ENGLISH} "Open the settings now"
LangString FinishRunText ${LANG_JAPANESE} "今すぐ設定を開く"

LangString UnknownProgram ${LANG_ENGLISH} "/PROGRAM=$ProgramAsked names no program of Pondel. Give /PROGRAM=pondel.exe or /PROGRAM=pondel-utf8.exe. Nothing was installed."
LangString UnknownProgram ${LANG_JAPANESE} "/PROGRAM=$ProgramAsked は Pondel のプログラムではありません。/PROGRAM=pondel.exe か /PROGRAM=pondel-utf8.exe を指定してください。何もインストールしていません。"

LangString UninstallKeepsSettings ${LANG_ENGLISH} "Pondel is removed from $INSTDIR, with its Send To shortcut, its Start menu entry and its registration. Your settings files (pondel.ini, pondel-utf8.ini) are kept: the folder stays while they are in it."
LangString UninstallKeepsSettings ${LANG_JAPANESE} "Pondel を $INSTDIR から削除します。「送る」のショートカット、スタート メニューの項目、登録も削除します。設定ファイル (pondel.ini、pondel-utf8.ini) は残します。設定ファイルがある間はフォルダーも残ります。"
