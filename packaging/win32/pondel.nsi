; The Windows setup program: a per-user install of the release's install tree
; into %LOCALAPPDATA%\Programs\Pondel, with a Send To shortcut, a Start menu
; entry that opens the settings, the "Open with" registration and an entry in
; the system's list of apps; no administrator needed. scripts/release.sh
; builds it with these defines:
;   VERSION      the program's version (0.20)
;   FILE_VERSION the same in four parts (0.20.0.0), as a version resource wants
;   STAGE        the install tree of the release (the folder the zip holds)
;   FILES        an include file that lists that tree's files (PondelFiles)
;   ICON         the program's icon
;   OUTFILE      the setup program to write
;
; Command line: /S installs silently; /PROGRAM=pondel.exe or
; /PROGRAM=pondel-utf8.exe chooses the program the shortcuts start, without
; the page that asks; /D=FOLDER (last, as NSIS wants it) installs elsewhere.
; The uninstaller takes /S too. Settings files (pondel.ini, pondel-utf8.ini)
; are the user's: no install or uninstall writes or removes them.
Unicode true
ManifestDPIAware true
RequestExecutionLevel user
SetCompressor /SOLID lzma

!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh
!include WinVer.nsh
!include "${FILES}"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Pondel"
!define APPLICATIONS_KEY "Software\Classes\Applications"
!define PUBLISHER "the Pondel developers"
; The first build whose manifests may ask for the UTF-8 code page
; (Windows 10 version 1903).
!define UTF8_CODE_PAGE_BUILD 18362
!define SHCNE_ASSOCCHANGED 0x08000000

Name "Pondel"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Pondel"
; An upgrade goes where the earlier version is.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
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
; The value of /PROGRAM= as given, for the message that refuses it.
Var ProgramAsked
Var Utf8Choice
Var AnsiChoice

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
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; The first language is the one for every UI language not listed.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Japanese"
!include installer_texts.nsh

!macro InstallFile NAME
  File "${STAGE}/${NAME}"
!macroend
!macro RemoveFile NAME
  Delete "$INSTDIR\${NAME}"
!macroend

; Removes the "Open with" registration of PROGRAM when it is this install's
; (its command starts this folder's program): Explorer writes keys of the
; same name for programs a user picked by hand elsewhere.
!macro RegistrationRemover PREFIX
  Function ${PREFIX}RemoveOwnRegistration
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
!insertmacro RegistrationRemover ""
!insertmacro RegistrationRemover "un."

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
      Return
    ${EndIf}
    MessageBox MB_OK|MB_ICONSTOP "$(UnknownProgram)" /SD IDOK
    ; Exit status 2: stopped by the script.
    Quit
  ${EndIf}
  ; An upgrade keeps the earlier choice.
  ReadRegStr $Program HKCU "${UNINSTALL_KEY}" "Program"
  ${If} $Program != "pondel.exe"
  ${AndIf} $Program != "pondel-utf8.exe"
    ${If} ${AtLeastBuild} ${UTF8_CODE_PAGE_BUILD}
      StrCpy $Program "pondel-utf8.exe"
    ${Else}
      StrCpy $Program "pondel.exe"
    ${EndIf}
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

Section "Pondel"
  SetShellVarContext current
  ; A changed choice leaves no registration of the earlier program behind.
  ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "Program"
  ${If} $0 != $Program
    Push "pondel.exe"
    Call RemoveOwnRegistration
    Push "pondel-utf8.exe"
    Call RemoveOwnRegistration
  ${EndIf}

  ; The programs and texts are replaced; pondel.ini and pondel-utf8.ini are
  ; not in the install tree, so they stay as the user wrote them.
  SetOutPath "$INSTDIR"
  SetOverwrite on
  !insertmacro PondelFiles InstallFile
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateShortCut "$SENDTO\Pondel.lnk" "$INSTDIR\$Program"
  CreateShortCut "$SMPROGRAMS\Pondel settings.lnk" "$INSTDIR\$Program"

  WriteRegStr HKCU "${APPLICATIONS_KEY}\$Program" "FriendlyAppName" "Pondel"
  WriteRegStr HKCU "${APPLICATIONS_KEY}\$Program\shell\open\command" "" \
    '"$INSTDIR\$Program" "%1"'

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Pondel"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\$Program"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Program" "$Program"
  ${GetSize} "$INSTDIR" "/S=0K /G=0" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0

  System::Call 'shell32::SHChangeNotify(i ${SHCNE_ASSOCCHANGED}, i 0, p 0, p 0)'
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  !insertmacro PondelFiles RemoveFile
  Delete "$INSTDIR\uninstall.exe"
  Delete "$SENDTO\Pondel.lnk"
  Delete "$SMPROGRAMS\Pondel settings.lnk"
  ; Both names: a registration is removed only when it is this install's.
  Push "pondel.exe"
  Call un.RemoveOwnRegistration
  Push "pondel-utf8.exe"
  Call un.RemoveOwnRegistration
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  ; Only an empty folder goes: the settings files keep theirs.
  RMDir "$INSTDIR"
  System::Call 'shell32::SHChangeNotify(i ${SHCNE_ASSOCCHANGED}, i 0, p 0, p 0)'
SectionEnd
