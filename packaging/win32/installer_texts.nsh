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

; The folder is shown below this text: a long one would not leave it room.
LangString UninstallKeepsSettings ${LANG_ENGLISH} "Pondel is removed from the folder below, with its Send To shortcut, its Start menu entry and its registration. Your settings files (pondel.ini, pondel-utf8.ini) are kept, and the folder while they are in it."
LangString UninstallKeepsSettings ${LANG_JAPANESE} "Pondel を下のフォルダーから削除します。「送る」のショートカット、スタート メニューの項目、登録も削除します。設定ファイル (pondel.ini、pondel-utf8.ini) は残し、設定ファイルがある間はフォルダーも残します。"

LangString InstallButton ${LANG_ENGLISH} "&Install"
; Half-width, as NSIS writes the uninstall button (ｱﾝｲﾝｽﾄｰﾙ): the full-width word
; does not fit the button in every Japanese font.
LangString InstallButton ${LANG_JAPANESE} "ｲﾝｽﾄｰﾙ(&I)"
LangString UninstallFolderLabel ${LANG_ENGLISH} "Uninstalling from:"
LangString UninstallFolderLabel ${LANG_JAPANESE} "フォルダー:"

LangString NotOwnFolder ${LANG_ENGLISH} "$FolderShown is no folder for Pondel: a drive, or a folder of Windows or of your profile that other files share. Give Pondel a folder of its own, such as $FolderSuggested. Nothing was installed."
LangString NotOwnFolder ${LANG_JAPANESE} "$FolderShown には Pondel をインストールできません。ドライブか、ほかのファイルと共用する Windows やユーザー プロファイルのフォルダーです。$FolderSuggested のように Pondel だけのフォルダーを指定してください。何もインストールしていません。"
LangString NoFolderPath ${LANG_ENGLISH} "/D=$FolderAsked names no folder: give the full path of a folder, with its drive, such as /D=C:\Tools\Pondel, last on the command line. Nothing was installed."
LangString NoFolderPath ${LANG_JAPANESE} "/D=$FolderAsked はフォルダーを表していません。/D=C:\Tools\Pondel のように、ドライブから始まるフォルダーのパスをコマンド ラインの最後に指定してください。何もインストールしていません。"
LangString FilesOfOthers ${LANG_ENGLISH} "$INSTDIR holds files of the names that Pondel installs, which no install of Pondel put there: $Names. Setup replaces none of them: move them elsewhere, or choose another folder. Nothing was installed."
LangString FilesOfOthers ${LANG_JAPANESE} "$INSTDIR には、Pondel がインストールするのと同じ名前で、Pondel のインストールが置いたのではないファイルがあります: $Names。セットアップはこれらを置き換えません。ほかの場所へ移すか、別のフォルダーを指定してください。何もインストールしていません。"
LangString CannotWrite ${LANG_ENGLISH} "Setup cannot write into $INSTDIR. Choose a folder you may write to, such as $LOCALAPPDATA\Programs\Pondel. Nothing was installed."
LangString CannotWrite ${LANG_JAPANESE} "$INSTDIR に書き込めません。$LOCALAPPDATA\Programs\Pondel のように、書き込めるフォルダーを指定してください。何もインストールしていません。"
LangString NoEntryName ${LANG_ENGLISH} "The list of apps holds Pondel ${MAX_NUMBER} times already: uninstall one of them first. Nothing more was installed."
LangString NoEntryName ${LANG_JAPANESE} "アプリの一覧に Pondel がすでに ${MAX_NUMBER} 個あります。先にどれかをアンインストールしてください。これ以上はインストールしていません。"
LangString RunningInstall ${LANG_ENGLISH} "Pondel is running from $INSTDIR: $Names is in use. Close Pondel and the messages it shows, then choose Retry. Cancel stops here: nothing was installed."
LangString RunningInstall ${LANG_JAPANESE} "Pondel が $INSTDIR から実行中です ($Names が使用中)。Pondel とそのメッセージを閉じてから「再試行」を選んでください。「キャンセル」でここで止めます: 何もインストールしていません。"
LangString RunningUninstall ${LANG_ENGLISH} "Pondel is running from $INSTDIR: $Names is in use. Close Pondel and the messages it shows, then choose Retry. Cancel stops here: nothing was removed."
LangString RunningUninstall ${LANG_JAPANESE} "Pondel が $INSTDIR から実行中です ($Names が使用中)。Pondel とそのメッセージを閉じてから「再試行」を選んでください。「キャンセル」でここで止めます: 何も削除していません。"
LangString CannotRemove ${LANG_ENGLISH} "$INSTDIR\$Names cannot be removed. Pondel stays in the list of apps: uninstall it again once the file is free."
LangString CannotRemove ${LANG_JAPANESE} "$INSTDIR\$Names を削除できません。Pondel はアプリの一覧に残ります。ファイルが使われなくなってから、もう一度アンインストールしてください。"
LangString ShortcutsTaken ${LANG_ENGLISH} "Every name for the shortcut is another program's: none made."
LangString ShortcutsTaken ${LANG_JAPANESE} "ショートカットの名前がすべてほかのプログラムのものです。作りませんでした。"
LangString OpenWithTaken ${LANG_ENGLISH} "Open with: $Program is registered for another program already, and stays so."
LangString OpenWithTaken ${LANG_JAPANESE} "「プログラムから開く」: $Program はすでにほかのプログラムに登録されています。そのままにします。"
