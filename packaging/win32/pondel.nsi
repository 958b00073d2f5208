; The Windows setup program: a per-user install of the release's install tree
; into %LOCALAPPDATA%\Programs\Pondel (or the folder of /D=), with a Send To
; shortcut, a Start menu entry that opens the settings, the "Open with"
; registration and an entry in the system's list of apps; no administrator
; needed. It holds the programs for 64-bit Windows and those for 32-bit
; Windows, and installs those that the Windows it runs on takes.
; scripts/release.sh builds it with these defines:
;   VERSION      the program's version (0.20)
;   FILE_VERSION the same in four parts (0.20.0.0), as a version resource wants
;   STAGE32      the install tree for 32-bit Windows (the win32 zip's folder)
;   STAGE64      the install tree for 64-bit Windows (the win64 zip's folder)
;   FILES        an include file that lists the files of each tree (the same
;                names in both): the macro PondelFiles and the list
;                PONDEL_FILES ("|name|name|...|")
;   ICON         the program's icon
;   OUTFILE      the setup program to write
;
; Command line: /S installs silently; /PROGRAM=pondel.exe or
; /PROGRAM=pondel-utf8.exe chooses the program the shortcuts start, without
; the page that asks; /D=FOLDER (last, as NSIS wants it) installs elsewhere.
; The uninstaller takes /S too. Settings files (pondel.ini, pondel-utf8.ini)
; are the user's: no install or uninstall writes or removes them.
;
; An install writes and removes only what it owns, so that a folder shared
; with other files, another program's entries of the same names and a second
; install of Pondel elsewhere stay whole:
; - its entry in the list of apps is a key of its own, found again by its
;   folder (InstallLocation) and its uninstaller; the entry lists the files
;   the install put into the folder, and the names of its shortcuts;
; - a file of one of the names it installs that no install of Pondel put
;   there stops the setup before anything is written;
; - a shortcut or an "Open with" key of the name it would use is replaced,
;   and removed, only when it starts this folder's program;
; - no file of the folder is replaced or removed while a program of it runs:
;   the user is asked to close Pondel and retry, or nothing is done.
; The entry starts the uninstaller in its folder (_?=), so that whoever runs
; it gets its exit status; a copy of it in the temporary folder removes its
; file and the folder once it has ended.
Unicode true
ManifestDPIAware true
RequestExecutionLevel user
SetCompressor /SOLID lzma

!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh
!include WinVer.nsh
!include WordFunc.nsh
!include x64.nsh
!include "${FILES}"

!define UNINSTALL_ROOT "Software\Microsoft\Windows\CurrentVersion\Uninstall"
!define APPLICATIONS_KEY "Software\Classes\Applications"
!define PUBLISHER "the Pondel developers"
!define UNINSTALLER "pondel-uninstall.exe"
; Every file an install of this version puts into its folder.
!define OWN_FILES "${PONDEL_FILES}${UNINSTALLER}|"
; Setup programs before this one kept no list: they installed these files,
; with uninstall.exe as the uninstaller, and their entry was the key Pondel.
!define EARLIER_KEY "Pondel"
!define EARLIER_UNINSTALLER "uninstall.exe"
!define EARLIER_FILES "|pondel.exe|pondel-check.exe|pondel-utf8.exe|pondel-check-utf8.exe|README.txt|LICENSE.txt|pondel-example.ini|uninstall.exe|"
; The first build whose manifests may ask for the UTF-8 code page
; (Windows 10 version 1903).
!define UTF8_CODE_PAGE_BUILD 18362
; The first build on ARM64 that runs x64 programs (Windows 11); Windows 10
; on ARM64 emulates 32-bit programs only.
!define X64_ON_ARM64_BUILD 22000
!define SHCNE_ASSOCCHANGED 0x08000000
; The exit status of a setup program or an uninstaller that stopped without
; doing its work (NSIS's own for "stopped by the script").
!define STOPPED 2
; Numbered names of shortcuts and entries ("Pondel (2)") go up to this.
!define MAX_NUMBER 20
!define GENERIC_WRITE 0x40000000
!define FILE_SHARE_ALL 7
!define OPEN_EXISTING 3
!define ERROR_SHARING_VIOLATION 32
!define SYNCHRONIZE 0x00100000
!define CLSID_ShellLink "{00021401-0000-0000-C000-000000000046}"
!define IID_IShellLinkW "{000214F9-0000-0000-C000-000000000046}"
!define IID_IPersistFile "{0000010B-0000-0000-C000-000000000046}"
; How long the copy that removes the uninstaller waits for it to end.
!define REMOVER_WAIT_MS 60000

Name "Pondel"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Pondel"
BrandingText "Pondel ${VERSION}"
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${FILE_VERSION}"
VIFileVersion "${FILE_VERSION}"
VIAddVersionKey /LANG=0 "ProductName" "Pondel"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileDescription" "Pondel ${VERSION} setup"
VIAddVersionKey /LANG=0 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "LegalCopyright" "Copyright (C) 2026 ${PUBLISHER}"

; The program the shortcuts and the registration name: pondel.exe or
; pondel-utf8.exe.
Var Program
; 1 when /PROGRAM= chose it: the page that asks is left out.
Var ProgramGiven
; The programs this Windows takes: win64 or win32.
Var Build
; The value of /PROGRAM= as given, for the message that refuses it.
Var ProgramAsked
Var Utf8Choice
Var AnsiChoice
; The folder of /D= as given, for the message that refuses it.
Var FolderAsked
; A refused folder as the message shows it, and a folder of Pondel's own
; to suggest instead.
Var FolderShown
Var FolderSuggested
; The key of this install's entry under UNINSTALL_ROOT ("" before the
; install of this folder has one), and what the entry lists: the files the
; install put into the folder ("|name|...|") and its shortcuts' names.
Var OwnKey
Var OwnFiles
Var SendToName
Var StartMenuName
; The names that a message lists (files in the way, a program in use).
Var Names
; 1 when the uninstaller runs from the install folder and so leaves its own
; file to the copy that removes it.
Var RemoveAfterEnd

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING

!define MUI_WELCOMEPAGE_TEXT "$(WelcomeText)"
!insertmacro MUI_PAGE_WELCOME
Page custom ProgramPage ProgramPageLeave
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\$Program"
!define MUI_FINISHPAGE_RUN_TEXT "$(FinishRunText)"
!define MUI_FINISHPAGE_RUN_NOTCHECKED
!insertmacro MUI_PAGE_FINISH

!define MUI_UNCONFIRMPAGE_TEXT_TOP "$(UninstallKeepsSettings)"
!define MUI_UNCONFIRMPAGE_TEXT_LOCATION "$(UninstallFolderLabel)"
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; The first language is the one for every UI language not listed.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Japanese"
!include installer_texts.nsh
InstallButtonText "$(InstallButton)"

!macro InstallFile32 NAME
  File "${STAGE32}/${NAME}"
!macroend
!macro InstallFile64 NAME
  File "${STAGE64}/${NAME}"
!macroend

; ---- Lists of file names ------------------------------------------------------
; A list is "|name|name|...|" ("|" when empty); names compare without regard
; to case, as Windows file names do.

; RESULT: 1 when LIST holds NAME, else 0.
!macro ListHas LIST NAME RESULT
  ClearErrors
  ${WordFind} "${LIST}" "|${NAME}|" "E+1{" ${RESULT}
  ${If} ${Errors}
    StrCpy ${RESULT} 0
  ${Else}
    StrCpy ${RESULT} 1
  ${EndIf}
!macroend
!define ListHas "!insertmacro ListHas"

; COUNT: the number of names in LIST; name I (from 1) is
; ${WordFind} LIST "|" "+I" NAME.
!macro ListCount LIST COUNT
  ClearErrors
  ${WordFind} "${LIST}" "|" "E#" ${COUNT}
  ${If} ${Errors}
    StrCpy ${COUNT} 0
  ${EndIf}
!macroend
!define ListCount "!insertmacro ListCount"

; ---- What both the setup program and the uninstaller need ----------------------

!macro SharedFunctions UN
  ; Sets $R9 to the first program of the list $R8 in $INSTDIR that a running
  ; program holds ("" when none). Windows refuses to write the file of a
  ; running program (a sharing violation), and so to replace or delete it:
  ; opening it for writing tells, and changes nothing.
  Function ${UN}FindProgramInUse
    Push $R0
    Push $R1
    Push $R2
    Push $R3
    StrCpy $R9 ""
    ${ListCount} $R8 $R1
    ${ForEach} $R0 1 $R1 + 1
      ${WordFind} $R8 "|" "+$R0" $R2
      StrCpy $R3 $R2 "" -4
      StrCpy $R2 "$INSTDIR\$R2"
      ; The uninstaller that runs from the folder holds its own file.
      ${If} $R3 == ".exe"
      ${AndIf} $R2 != $EXEPATH
        System::Call 'kernel32::CreateFileW(w R2, i ${GENERIC_WRITE}, i ${FILE_SHARE_ALL}, p 0, i ${OPEN_EXISTING}, i 0, p 0) p .R3 ?e'
        Pop $R2
        ${If} $R3 = -1
          ${If} $R2 = ${ERROR_SHARING_VIOLATION}
            ${WordFind} $R8 "|" "+$R0" $R9
            ${ExitFor}
          ${EndIf}
        ${Else}
          System::Call 'kernel32::CloseHandle(p R3)'
        ${EndIf}
      ${EndIf}
    ${Next}
    Pop $R3
    Pop $R2
    Pop $R1
    Pop $R0
  FunctionEnd

  ; Sets $R9 to 1 when the shortcut $R8 starts a program of $INSTDIR
  ; (pondel.exe or pondel-utf8.exe, without arguments), as this install's
  ; shortcuts do; else 0.
  Function ${UN}IsOwnShortcut
    Push $R0
    Push $R1
    Push $R2
    Push $R3
    StrCpy $R9 0
    ${If} ${FileExists} $R8
      System::Call "ole32::CoCreateInstance(g '${CLSID_ShellLink}', p 0, i 1, g '${IID_IShellLinkW}', *p .R0) i .R2"
      ${If} $R2 = 0
        System::Call "$R0->0(g '${IID_IPersistFile}', *p .R1) i .R2"
        ${If} $R2 = 0
          ; IPersistFile::Load, then IShellLinkW::GetPath and GetArguments.
          System::Call '$R1->5(w R8, i 0) i .R2'
          ${If} $R2 = 0
            System::Call '$R0->3(w .R2, i ${NSIS_MAX_STRLEN}, p 0, i 0)'
            System::Call '$R0->10(w .R3, i ${NSIS_MAX_STRLEN})'
            ${If} $R3 == ""
              ${If} $R2 == "$INSTDIR\pondel.exe"
              ${OrIf} $R2 == "$INSTDIR\pondel-utf8.exe"
                StrCpy $R9 1
              ${EndIf}
            ${EndIf}
          ${EndIf}
          System::Call '$R1->2()'
        ${EndIf}
        System::Call '$R0->2()'
      ${EndIf}
    ${EndIf}
    Pop $R3
    Pop $R2
    Pop $R1
    Pop $R0
  FunctionEnd

  ; Finds this install's entry: the key under UNINSTALL_ROOT whose
  ; InstallLocation is $INSTDIR and whose uninstaller is the one in $INSTDIR
  ; (or, made by an earlier setup program, the key Pondel with its
  ; uninstall.exe and its publisher). Sets $OwnKey ("" when there is none),
  ; and what the entry lists: $OwnFiles ("|" when there is no entry),
  ; $SendToName and $StartMenuName ("" when it made none).
  Function ${UN}FindOwnEntry
    Push $R0
    Push $R1
    Push $R2
    StrCpy $OwnKey ""
    StrCpy $OwnFiles "|"
    StrCpy $SendToName ""
    StrCpy $StartMenuName ""
    StrCpy $R0 0
    ${Do}
      ClearErrors
      EnumRegKey $R1 HKCU "${UNINSTALL_ROOT}" $R0
      ${If} ${Errors}
      ${OrIf} $R1 == ""
        ${ExitDo}
      ${EndIf}
      IntOp $R0 $R0 + 1
      ReadRegStr $R2 HKCU "${UNINSTALL_ROOT}\$R1" "InstallLocation"
      ${If} $R2 != $INSTDIR
        ${Continue}
      ${EndIf}
      ReadRegStr $R2 HKCU "${UNINSTALL_ROOT}\$R1" "UninstallString"
      ${If} $R2 == '"$INSTDIR\${UNINSTALLER}" _?=$INSTDIR'
        StrCpy $OwnKey $R1
        ReadRegStr $OwnFiles HKCU "${UNINSTALL_ROOT}\$R1" "Files"
        ReadRegStr $SendToName HKCU "${UNINSTALL_ROOT}\$R1" "SendToShortcut"
        ReadRegStr $StartMenuName HKCU "${UNINSTALL_ROOT}\$R1" "StartMenuShortcut"
        ${ExitDo}
      ${EndIf}
      ReadRegStr $R2 HKCU "${UNINSTALL_ROOT}\$R1" "Publisher"
      ${If} $R1 == "${EARLIER_KEY}"
      ${AndIf} $R2 == "${PUBLISHER}"
        ReadRegStr $R2 HKCU "${UNINSTALL_ROOT}\$R1" "UninstallString"
        ${If} $R2 == '"$INSTDIR\${EARLIER_UNINSTALLER}"'
          StrCpy $OwnKey $R1
          StrCpy $OwnFiles "${EARLIER_FILES}"
          StrCpy $SendToName "Pondel.lnk"
          StrCpy $StartMenuName "Pondel settings.lnk"
          ${ExitDo}
        ${EndIf}
      ${EndIf}
    ${Loop}
    ${If} $OwnFiles == ""
      StrCpy $OwnFiles "|"
    ${EndIf}
    Pop $R2
    Pop $R1
    Pop $R0
  FunctionEnd

  ; Removes the "Open with" registration of the program on the stack when it
  ; is this install's (its command starts this folder's program): a key of
  ; the same name may be another program's, or one that Explorer wrote for a
  ; program picked by hand elsewhere.
  Function ${UN}RemoveOwnRegistration
    Exch $0
    Push $1
    ReadRegStr $1 HKCU "${APPLICATIONS_KEY}\$0\shell\open\command" ""
    ${If} $1 == '"$INSTDIR\$0" "%1"'
      DeleteRegKey HKCU "${APPLICATIONS_KEY}\$0"
      ; Its parent goes too when nothing else is in it.
      DeleteRegKey /ifempty HKCU "${APPLICATIONS_KEY}"
    ${EndIf}
    Pop $1
    Pop $0
  FunctionEnd
!macroend
!insertmacro SharedFunctions ""
!insertmacro SharedFunctions "un."

; Asks, while a program of the list LIST in $INSTDIR runs, to close Pondel
; and retry; on Cancel (the answer of a silent run) the program ends with
; status STOPPED, TEXT saying what was done: nothing.
!macro WaitUntilNotRunning UN LIST TEXT
  ${Do}
    StrCpy $R8 "${LIST}"
    Call ${UN}FindProgramInUse
    ${If} $R9 == ""
      ${ExitDo}
    ${EndIf}
    StrCpy $Names $R9
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "${TEXT}" /SD IDCANCEL IDRETRY +3
      SetErrorLevel ${STOPPED}
      Quit
  ${Loop}
!macroend

; ---- The setup program ----------------------------------------------------------

; Stops the setup or the uninstaller with MESSAGE (a text of the user's
; language) and status 2: the setup before it installs anything, the
; uninstaller with the entry kept.
!macro Refuse MESSAGE
  MessageBox MB_OK|MB_ICONSTOP "${MESSAGE}" /SD IDOK
  SetErrorLevel ${STOPPED}
  Quit
!macroend

Function .onInit
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/PROGRAM=" $ProgramAsked
  ${IfNot} ${Errors}
    ; Names compare without regard to case, as Windows file names do.
    ${If} $ProgramAsked == "pondel.exe"
    ${OrIf} $ProgramAsked == "pondel-utf8.exe"
      ${If} $ProgramAsked == "pondel.exe"
        StrCpy $Program "pondel.exe"
      ${Else}
        StrCpy $Program "pondel-utf8.exe"
      ${EndIf}
      StrCpy $ProgramGiven 1
    ${Else}
      !insertmacro Refuse "$(UnknownProgram)"
    ${EndIf}
  ${EndIf}
  ; 64-bit Windows takes the 64-bit programs: x64, and ARM64 where it runs
  ; x64 programs. The rest (32-bit Windows, Windows 10 on ARM64) take the
  ; 32-bit programs.
  StrCpy $Build "win32"
  ${If} ${IsNativeAMD64}
    StrCpy $Build "win64"
  ${ElseIf} ${IsNativeARM64}
  ${AndIf} ${AtLeastBuild} ${X64_ON_ARM64_BUILD}
    StrCpy $Build "win64"
  ${EndIf}
  Call ChooseFolder
  Call CheckFolderIsOwn
  Call FindOwnEntry
  Call CheckNoFilesOfOthers
  ${If} $ProgramGiven != 1
    ; An upgrade keeps the earlier choice.
    ${If} $OwnKey != ""
      ReadRegStr $Program HKCU "${UNINSTALL_ROOT}\$OwnKey" "Program"
    ${EndIf}
    ${If} $Program != "pondel.exe"
    ${AndIf} $Program != "pondel-utf8.exe"
      ${If} ${AtLeastBuild} ${UTF8_CODE_PAGE_BUILD}
        StrCpy $Program "pondel-utf8.exe"
      ${Else}
        StrCpy $Program "pondel.exe"
      ${EndIf}
    ${EndIf}
  ${EndIf}
FunctionEnd

; Sets $INSTDIR. NSIS would put its default in place of a /D= folder it
; does not take (a drive, a relative path) and drop the characters it does
; not allow, and it takes /D= off its own copy of the command line, so the
; folder is read from the process's command line here, as given. Without
; /D= an upgrade goes where the entry Pondel's install is.
Function ChooseFolder
  System::Call 'kernel32::GetCommandLineW() w .r0'
  ClearErrors
  ${WordFindS} $0 " /D=" "E-1}" $FolderAsked
  ${If} ${Errors}
    ReadRegStr $1 HKCU "${UNINSTALL_ROOT}\${EARLIER_KEY}" "InstallLocation"
    ${If} $1 != ""
      StrCpy $2 $INSTDIR
      StrCpy $INSTDIR $1
      Call FindOwnEntry
      ${If} $OwnKey == ""
        StrCpy $INSTDIR $2
      ${EndIf}
    ${EndIf}
    Return
  ${EndIf}
  ; A full path: a drive letter with ":\" (or ":/"), or "\\server\share".
  StrCpy $1 $FolderAsked 2 1
  StrCpy $2 $FolderAsked 2
  ${If} $1 == ":\"
  ${OrIf} $1 == ":/"
    StrCpy $3 2
  ${ElseIf} $2 == "\\"
    StrCpy $3 0
  ${Else}
    !insertmacro Refuse "$(NoFolderPath)"
  ${EndIf}
  ; None of the characters that no file name holds; " /" is an option that
  ; came after /D=, which takes the rest of the command line.
  ${WordFindS} $FolderAsked " /" "E#" $1
  ${IfNot} ${Errors}
    !insertmacro Refuse "$(NoFolderPath)"
  ${EndIf}
  ${Do}
    StrCpy $1 $FolderAsked 1 $3
    ${If} $1 == ""
      ${ExitDo}
    ${EndIf}
    ${If} $1 == "<"
    ${OrIf} $1 == ">"
    ${OrIf} $1 == ":"
    ${OrIf} $1 == '"'
    ${OrIf} $1 == "|"
    ${OrIf} $1 == "?"
    ${OrIf} $1 == "*"
      !insertmacro Refuse "$(NoFolderPath)"
    ${EndIf}
    IntOp $3 $3 + 1
  ${Loop}
  ; The full path: "." and ".." resolved, "/" made "\" (NSIS takes a "\"
  ; off the end of $INSTDIR).
  StrCpy $3 $FolderAsked
  System::Call 'kernel32::GetFullPathNameW(w r3, i ${NSIS_MAX_STRLEN}, w .r1, p 0) i .r2'
  ${If} $2 = 0
  ${OrIf} $2 >= ${NSIS_MAX_STRLEN}
    !insertmacro Refuse "$(NoFolderPath)"
  ${EndIf}
  StrCpy $INSTDIR $1
FunctionEnd

; Refuses a folder that is not Pondel's own: a drive, the Windows folder or
; one inside it, and the folders that Windows and the user's profile share
; with other files. Pondel keeps its settings beside itself, and its
; uninstall removes its folder once it is empty.
!macro RefuseFolder FOLDER
  ${If} $INSTDIR == "${FOLDER}"
    StrCpy $0 1
  ${EndIf}
!macroend
Function CheckFolderIsOwn
  StrCpy $0 0
  StrCpy $FolderShown $INSTDIR
  StrCpy $FolderSuggested "$INSTDIR\Pondel"
  ; "C:" (as $INSTDIR holds "C:\") and "\\server\share" are roots.
  System::Call 'shlwapi::PathIsRootW(w "$INSTDIR\") i .r1'
  System::Call 'shlwapi::PathIsRootW(w "$INSTDIR") i .r2'
  ${If} $1 <> 0
  ${OrIf} $2 <> 0
    StrCpy $0 1
    StrCpy $1 $INSTDIR 1 -1
    ${If} $1 == ":"
      StrCpy $FolderShown "$INSTDIR\"
    ${EndIf}
  ${EndIf}
  StrLen $1 "$WINDIR\"
  StrCpy $2 $INSTDIR $1
  ${If} $INSTDIR == $WINDIR
  ${OrIf} $2 == "$WINDIR\"
    StrCpy $0 1
    StrCpy $FolderSuggested "$LOCALAPPDATA\Programs\Pondel"
  ${EndIf}
  ${If} $INSTDIR == "$LOCALAPPDATA\Programs"
    StrCpy $FolderSuggested "$LOCALAPPDATA\Programs\Pondel"
  ${EndIf}
  ${GetParent} $PROFILE $1
  !insertmacro RefuseFolder $1
  !insertmacro RefuseFolder $PROGRAMFILES32
  !insertmacro RefuseFolder $PROGRAMFILES64
  !insertmacro RefuseFolder $COMMONFILES32
  !insertmacro RefuseFolder $COMMONFILES64
  !insertmacro RefuseFolder $PROFILE
  !insertmacro RefuseFolder "$PROFILE\Downloads"
  !insertmacro RefuseFolder $TEMP
  ${ForEach} $1 0 1 + 1
    ; The user's folders, then those that all users share.
    ${If} $1 = 1
      SetShellVarContext all
    ${EndIf}
    !insertmacro RefuseFolder $DESKTOP
    !insertmacro RefuseFolder $DOCUMENTS
    !insertmacro RefuseFolder $MUSIC
    !insertmacro RefuseFolder $PICTURES
    !insertmacro RefuseFolder $VIDEOS
    !insertmacro RefuseFolder $FAVORITES
    !insertmacro RefuseFolder $TEMPLATES
    !insertmacro RefuseFolder $APPDATA
    !insertmacro RefuseFolder $LOCALAPPDATA
    !insertmacro RefuseFolder "$LOCALAPPDATA\Programs"
    !insertmacro RefuseFolder $STARTMENU
    !insertmacro RefuseFolder $SMPROGRAMS
    !insertmacro RefuseFolder $SMSTARTUP
    !insertmacro RefuseFolder $SENDTO
  ${Next}
  SetShellVarContext current
  ${If} $0 = 1
    !insertmacro Refuse "$(NotOwnFolder)"
  ${EndIf}
FunctionEnd

; Refuses a folder that holds a file (or a folder) of one of the names this
; install writes, which no earlier install of this folder put there: the
; user's, or another program's, and never replaced.
Function CheckNoFilesOfOthers
  StrCpy $Names ""
  ${ListCount} "${OWN_FILES}" $1
  ${ForEach} $0 1 $1 + 1
    ${WordFind} "${OWN_FILES}" "|" "+$0" $2
    ${If} ${FileExists} "$INSTDIR\$2"
      ${ListHas} $OwnFiles $2 $3
      ${If} $3 = 0
        ${If} $Names == ""
          StrCpy $Names $2
        ${Else}
          StrCpy $Names "$Names, $2"
        ${EndIf}
      ${EndIf}
    ${EndIf}
  ${Next}
  ${If} $Names != ""
    !insertmacro Refuse "$(FilesOfOthers)"
  ${EndIf}
FunctionEnd

Function ProgramPage
  ${If} $ProgramGiven == 1
    Abort
  ${EndIf}
  !insertmacro MUI_HEADER_TEXT "$(ProgramPageTitle)" "$(ProgramPageSubtitle)"
  nsDialogs::Create 1018
  Pop $0
  ${NSD_CreateLabel} 0 0 100% 20u "$(ProgramPageText)"
  Pop $0
  ${NSD_CreateRadioButton} 0 26u 100% 12u "$(Utf8ChoiceText)"
  Pop $Utf8Choice
  ${NSD_CreateLabel} 12u 40u -12u 28u "$(Utf8ChoiceDetail)"
  Pop $0
  ${NSD_CreateRadioButton} 0 74u 100% 12u "$(AnsiChoiceText)"
  Pop $AnsiChoice
  ${NSD_CreateLabel} 12u 88u -12u 28u "$(AnsiChoiceDetail)"
  Pop $0
  ${If} $Program == "pondel-utf8.exe"
    ${NSD_Check} $Utf8Choice
  ${Else}
    ${NSD_Check} $AnsiChoice
  ${EndIf}
  ; On an older Windows pondel-utf8.exe says so and does nothing.
  ${IfNot} ${AtLeastBuild} ${UTF8_CODE_PAGE_BUILD}
    EnableWindow $Utf8Choice 0
  ${EndIf}
  nsDialogs::Show
FunctionEnd

Function ProgramPageLeave
  ${NSD_GetState} $Utf8Choice $0
  ${If} $0 == ${BST_CHECKED}
    StrCpy $Program "pondel-utf8.exe"
  ${Else}
    StrCpy $Program "pondel.exe"
  ${EndIf}
FunctionEnd

; Sets $R9 to the name of this install's shortcut in the folder $R8, named
; after $R7 ("Pondel", "Pondel settings"): the name the entry lists ($R6)
; when that shortcut is this install's or gone, else the first of
; "$R7.lnk", "$R7 (2).lnk", ... that is free or this install's; "" when
; every such name is another's.
Function ChooseShortcutName
  Push $R4
  Push $R5
  Push $R8
  StrCpy $R5 $R8
  ; 0 tries the listed name, then 1, 2, ... the numbered ones.
  StrCpy $R4 0
  ${If} $R6 == ""
    StrCpy $R4 1
  ${EndIf}
  ${Do}
    ${If} $R4 > ${MAX_NUMBER}
      StrCpy $R6 ""
      ${ExitDo}
    ${ElseIf} $R4 = 1
      StrCpy $R6 "$R7.lnk"
    ${ElseIf} $R4 > 1
      StrCpy $R6 "$R7 ($R4).lnk"
    ${EndIf}
    StrCpy $R8 "$R5\$R6"
    ${IfNot} ${FileExists} $R8
      ${ExitDo}
    ${EndIf}
    Call IsOwnShortcut
    ${If} $R9 = 1
      ${ExitDo}
    ${EndIf}
    IntOp $R4 $R4 + 1
  ${Loop}
  StrCpy $R9 $R6
  Pop $R8
  Pop $R5
  Pop $R4
FunctionEnd

Section "Pondel"
  SetShellVarContext current
  ; The files of the earlier install are replaced: none of its programs may
  ; run meanwhile.
  !insertmacro WaitUntilNotRunning "" $OwnFiles "$(RunningInstall)"
  ClearErrors
  CreateDirectory "$INSTDIR"
  GetTempFileName $0 "$INSTDIR"
  ${If} ${Errors}
    !insertmacro Refuse "$(CannotWrite)"
  ${EndIf}
  Delete $0

  ; A changed choice leaves no registration of the earlier program behind.
  ${If} $OwnKey != ""
    ReadRegStr $0 HKCU "${UNINSTALL_ROOT}\$OwnKey" "Program"
    ${If} $0 != $Program
      Push "pondel.exe"
      Call RemoveOwnRegistration
      Push "pondel-utf8.exe"
      Call RemoveOwnRegistration
    ${EndIf}
  ${EndIf}

  ; The programs and texts are replaced; pondel.ini and pondel-utf8.ini are
  ; not in the install tree, so they stay as the user wrote them.
  ; An install of the other build (the 32-bit programs on 64-bit Windows,
  ; from an earlier setup) gets this Windows' programs in their place.
  SetOutPath "$INSTDIR"
  SetOverwrite on
  ${If} $Build == "win64"
    !insertmacro PondelFiles InstallFile64
  ${Else}
    !insertmacro PondelFiles InstallFile32
  ${EndIf}
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"
  ; What the earlier install put there and this one does not is its own.
  ${ListCount} $OwnFiles $1
  ${ForEach} $0 1 $1 + 1
    ${WordFind} $OwnFiles "|" "+$0" $2
    ${ListHas} "${OWN_FILES}" $2 $3
    ${If} $3 = 0
      Delete "$INSTDIR\$2"
    ${EndIf}
  ${Next}

  StrCpy $R8 $SENDTO
  StrCpy $R7 "Pondel"
  StrCpy $R6 $SendToName
  Call ChooseShortcutName
  StrCpy $SendToName $R9
  StrCpy $R8 $SMPROGRAMS
  StrCpy $R7 "Pondel settings"
  StrCpy $R6 $StartMenuName
  Call ChooseShortcutName
  StrCpy $StartMenuName $R9
  ${If} $SendToName != ""
    CreateShortCut "$SENDTO\$SendToName" "$INSTDIR\$Program"
  ${Else}
    DetailPrint "$(ShortcutsTaken)"
  ${EndIf}
  ${If} $StartMenuName != ""
    CreateShortCut "$SMPROGRAMS\$StartMenuName" "$INSTDIR\$Program"
  ${Else}
    DetailPrint "$(ShortcutsTaken)"
  ${EndIf}

  ; "Open with" knows one program of a name: the key is written when it is
  ; free or this install's.
  ClearErrors
  EnumRegKey $0 HKCU "${APPLICATIONS_KEY}\$Program" 0
  ReadRegStr $1 HKCU "${APPLICATIONS_KEY}\$Program\shell\open\command" ""
  ${If} ${Errors}
  ${OrIf} $1 == '"$INSTDIR\$Program" "%1"'
    WriteRegStr HKCU "${APPLICATIONS_KEY}\$Program" "FriendlyAppName" "Pondel"
    WriteRegStr HKCU "${APPLICATIONS_KEY}\$Program\shell\open\command" "" \
      '"$INSTDIR\$Program" "%1"'
  ${Else}
    DetailPrint "$(OpenWithTaken)"
  ${EndIf}

  ; The entry: the key it had, else the first free of Pondel, Pondel (2), ...
  ${If} $OwnKey == ""
    ${ForEach} $0 1 ${MAX_NUMBER} + 1
      ${If} $0 = 1
        StrCpy $OwnKey "Pondel"
      ${Else}
        StrCpy $OwnKey "Pondel ($0)"
      ${EndIf}
      ClearErrors
      EnumRegKey $1 HKCU "${UNINSTALL_ROOT}\$OwnKey" 0
      ${If} ${Errors}
        ${ExitFor}
      ${EndIf}
      StrCpy $OwnKey ""
    ${Next}
    ${If} $OwnKey == ""
      !insertmacro Refuse "$(NoEntryName)"
    ${EndIf}
  ${EndIf}
  ; Beside another entry of that name, this one names its folder.
  StrCpy $0 "Pondel"
  ${If} $OwnKey != "Pondel"
    StrCpy $0 "Pondel ($INSTDIR)"
  ${EndIf}
  !define ENTRY "${UNINSTALL_ROOT}\$OwnKey"
  WriteRegStr HKCU "${ENTRY}" "DisplayName" $0
  WriteRegStr HKCU "${ENTRY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${ENTRY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${ENTRY}" "DisplayIcon" "$INSTDIR\$Program"
  WriteRegStr HKCU "${ENTRY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${ENTRY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}" _?=$INSTDIR'
  WriteRegStr HKCU "${ENTRY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S _?=$INSTDIR'
  WriteRegDWORD HKCU "${ENTRY}" "NoModify" 1
  WriteRegDWORD HKCU "${ENTRY}" "NoRepair" 1
  WriteRegStr HKCU "${ENTRY}" "Program" "$Program"
  WriteRegStr HKCU "${ENTRY}" "Files" "${OWN_FILES}"
  WriteRegStr HKCU "${ENTRY}" "SendToShortcut" $SendToName
  WriteRegStr HKCU "${ENTRY}" "StartMenuShortcut" $StartMenuName
  ; The size of what the install put there, in KiB.
  StrCpy $2 0
  ${ListCount} "${OWN_FILES}" $1
  ${ForEach} $0 1 $1 + 1
    ${WordFind} "${OWN_FILES}" "|" "+$0" $3
    FileOpen $5 "$INSTDIR\$3" r
    FileSeek $5 0 END $4
    FileClose $5
    IntOp $2 $2 + $4
  ${Next}
  IntOp $2 $2 / 1024
  WriteRegDWORD HKCU "${ENTRY}" "EstimatedSize" $2
  !undef ENTRY

  System::Call 'shell32::SHChangeNotify(i ${SHCNE_ASSOCCHANGED}, i 0, p 0, p 0)'
SectionEnd

; ---- The uninstaller --------------------------------------------------------------

Function un.onInit
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/REMOVE-AFTER=" $1
  ${IfNot} ${Errors}
    ; The copy that removes the uninstaller of $INSTDIR and the folder,
    ; once that uninstaller (process $1) has ended.
    IntOp $1 $1 + 0
    System::Call 'kernel32::OpenProcess(i ${SYNCHRONIZE}, i 0, i r1) p .r2'
    ${If} $2 P<> 0
      System::Call 'kernel32::WaitForSingleObject(p r2, i ${REMOVER_WAIT_MS})'
      System::Call 'kernel32::CloseHandle(p r2)'
    ${EndIf}
    Delete "$INSTDIR\${UNINSTALLER}"
    RMDir "$INSTDIR"
    ; This copy's own file cannot go while it runs: it is left to Windows
    ; with the temporary files.
    Delete /REBOOTOK "$EXEPATH"
    RMDir /REBOOTOK "$EXEDIR"
    Quit
  ${EndIf}
  Call un.FindOwnEntry
  ${If} $OwnKey == ""
    ; No entry (removed by hand): the files this uninstaller's setup
    ; installs, and the shortcuts of their first names.
    StrCpy $OwnFiles "${OWN_FILES}"
    StrCpy $SendToName "Pondel.lnk"
    StrCpy $StartMenuName "Pondel settings.lnk"
  ${EndIf}
FunctionEnd

Section "Uninstall"
  SetShellVarContext current
  !insertmacro WaitUntilNotRunning "un." $OwnFiles "$(RunningUninstall)"
  ; The files the install put there, but this uninstaller. A file that
  ; cannot go stops the uninstall, with the entry kept, so that it can be
  ; run again.
  ${ListCount} $OwnFiles $1
  ${ForEach} $0 1 $1 + 1
    ${WordFind} $OwnFiles "|" "+$0" $Names
    ${If} $Names != "${UNINSTALLER}"
      ClearErrors
      Delete "$INSTDIR\$Names"
      ${If} ${Errors}
        !insertmacro Refuse "$(CannotRemove)"
      ${EndIf}
    ${EndIf}
  ${Next}
  ${ForEach} $0 1 2 + 1
    ${If} $0 = 1
      StrCpy $R8 "$SENDTO\$SendToName"
    ${Else}
      StrCpy $R8 "$SMPROGRAMS\$StartMenuName"
    ${EndIf}
    Call un.IsOwnShortcut
    ${If} $R9 = 1
      Delete $R8
    ${EndIf}
  ${Next}
  ; Both names: a registration is removed only when it is this install's.
  Push "pondel.exe"
  Call un.RemoveOwnRegistration
  Push "pondel-utf8.exe"
  Call un.RemoveOwnRegistration
  ${If} $OwnKey != ""
    DeleteRegKey HKCU "${UNINSTALL_ROOT}\$OwnKey"
  ${EndIf}
  ; Only an empty folder goes: the settings files keep theirs.
  ${If} $EXEDIR == $INSTDIR
    StrCpy $RemoveAfterEnd 1
  ${Else}
    Delete "$INSTDIR\${UNINSTALLER}"
    RMDir "$INSTDIR"
  ${EndIf}
  System::Call 'shell32::SHChangeNotify(i ${SHCNE_ASSOCCHANGED}, i 0, p 0, p 0)'
SectionEnd

; The uninstaller that runs from the folder cannot remove its own file: a
; copy in the temporary folder does, with the folder, once this one ended.
Function un.onUninstSuccess
  ${If} $RemoveAfterEnd == 1
    GetTempFileName $0
    Delete $0
    CreateDirectory $0
    CopyFiles /SILENT "$EXEPATH" "$0\${UNINSTALLER}"
    System::Call 'kernel32::GetCurrentProcessId() i .r1'
    Exec '"$0\${UNINSTALLER}" /REMOVE-AFTER=$1 _?=$INSTDIR'
  ${EndIf}
FunctionEnd
