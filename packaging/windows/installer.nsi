; The Windows setup program TABWELD-<version>-setup.exe: it installs
; TABWELD.exe, TABWELDGUI.exe, the samples, the README and the manual (the
; files of the Windows zip), adds Start menu shortcuts for TABWELDGUI and for
; a command prompt in the program's folder, and registers its uninstaller
; with Windows. It installs for all users (Program Files, as administrator)
; or for the current user alone (the user's own Programs folder, no
; administrator rights needed); MultiUser.nsh offers the choice.
;
; Built by scripts/windows-installer.sh:
;   makensis -DVERSION=1.3 -DSTAGE=<the zip's TABWELD folder> -DOUTFILE=<setup.exe> installer.nsi
;
; Its command line: /S installs silently, for all users where the account
; may, else for the current user; /AllUsers or /CurrentUser chooses the
; mode; /D=<folder> (last, unquoted) chooses the folder. The uninstaller takes
; /S as well; Windows starts it with the mode it was installed in.

Unicode true
; The programs are 64-bit, so is the setup program: Program Files and the
; registry are the 64-bit ones, with no redirection.
Target amd64-unicode
ManifestDPIAware true
SetCompressor /SOLID lzma

!ifndef VERSION | STAGE | OUTFILE
  !error "define VERSION, STAGE and OUTFILE (see the top of this file)"
!endif

!define PRODUCT "TABWELD"
!define PUBLISHER "TABWELD maintainers"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
!define MENU_FOLDER "$SMPROGRAMS\${PRODUCT}"
!define GUI_SHORTCUT "${MENU_FOLDER}\TABWELDGUI.lnk"
!define CONSOLE_SHORTCUT "${MENU_FOLDER}\TABWELD コマンド プロンプト.lnk"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION}.0.0"
VIFileVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=0 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileDescription" "${PRODUCT} ${VERSION} Setup"
VIAddVersionKey /LANG=0 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "LegalCopyright" "${PUBLISHER}"

; All users or the current user. The folder and the mode of an earlier
; installation are read back from its uninstall key, so that installing
; again replaces it in place.
!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR "${PRODUCT}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallLocation"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME "InstallLocation"
!include MultiUser.nsh
!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh

!define MUI_ICON "${__FILEDIR__}/../../gui/win32/tabweldgui.ico"
!define MUI_UNICON "${__FILEDIR__}/../../gui/win32/tabweldgui.ico"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\TABWELDGUI.exe"
!define MUI_FINISHPAGE_RUN_TEXT "$(RunDialog)"
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\README.txt"
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED

!insertmacro MUI_PAGE_WELCOME
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; Japanese first: the language of a Windows whose language is neither.
!insertmacro MUI_LANGUAGE "Japanese"
!insertmacro MUI_LANGUAGE "English"
LangString RunDialog ${LANG_JAPANESE} "TABWELDGUI を起動する(&R)"
LangString RunDialog ${LANG_ENGLISH} "&Start TABWELDGUI"
LangString ProgramRunning ${LANG_JAPANESE} "$R9 が実行中のため削除できません。終了してから「再試行」を押してください。"
LangString ProgramRunning ${LANG_ENGLISH} "$R9 is running and cannot be removed. Close it, then choose Retry."

Function .onInit
  ; A folder given by /D= wins over the mode's default folder.
  StrCpy $0 $INSTDIR
  !insertmacro MULTIUSER_INIT
  ${If} $0 != ""
    StrCpy $INSTDIR $0
  ${EndIf}
FunctionEnd

; A running program cannot be deleted, and would be left behind with its
; folder: while TABWELDGUI.exe or TABWELD.exe cannot be opened for writing,
; the uninstaller asks for it to be closed (Retry) or ends before removing
; anything (Cancel; silent, it ends at once, with exit status 2).
!macro UN_CLOSED_OR_QUIT PROGRAM
  StrCpy $R9 "${PROGRAM}"
  ${DoWhile} ${FileExists} "$INSTDIR\${PROGRAM}"
    ClearErrors
    FileOpen $0 "$INSTDIR\${PROGRAM}" a
    ${IfNot} ${Errors}
      FileClose $0
      ${Break}
    ${EndIf}
    ${If} ${Cmd} `MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(ProgramRunning)" /SD IDCANCEL IDCANCEL`
      SetErrorLevel 2
      Quit
    ${EndIf}
  ${Loop}
!macroend

Function un.onInit
  !insertmacro MULTIUSER_UNINIT
  !insertmacro UN_CLOSED_OR_QUIT "TABWELDGUI.exe"
  !insertmacro UN_CLOSED_OR_QUIT "TABWELD.exe"
FunctionEnd

Section "TABWELD" SecMain
  SectionIn RO
  SetOutPath "$INSTDIR"
  File "${STAGE}/TABWELD.exe"
  File "${STAGE}/TABWELDGUI.exe"
  File "${STAGE}/README.txt"
  File "${STAGE}/TABWELD.txt"
  SetOutPath "$INSTDIR\samples"
  File "${STAGE}/samples/BASE.CSV"
  File "${STAGE}/samples/MAST.CSV"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; Shortcuts start in the program's folder (the output path).
  SetOutPath "$INSTDIR"
  CreateDirectory "${MENU_FOLDER}"
  CreateShortcut "${GUI_SHORTCUT}" "$INSTDIR\TABWELDGUI.exe" "" "$INSTDIR\TABWELDGUI.exe" 0
  CreateShortcut "${CONSOLE_SHORTCUT}" "$SYSDIR\cmd.exe" '/k cd /d "$INSTDIR"' "$SYSDIR\cmd.exe" 0

  ; Apps & features (Programs and Features): what is installed, by whom,
  ; where, its size, and how to remove it in the same mode.
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\TABWELDGUI.exe,0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; Removes what the setup program put in place, by name, and the folders it
; made when they are left empty: whatever else a user saved there (an
; output file in samples, say) stays, and so does its folder.
Section "Uninstall"
  Delete "${GUI_SHORTCUT}"
  Delete "${CONSOLE_SHORTCUT}"
  RMDir "${MENU_FOLDER}"

  Delete "$INSTDIR\samples\BASE.CSV"
  Delete "$INSTDIR\samples\MAST.CSV"
  RMDir "$INSTDIR\samples"
  Delete "$INSTDIR\TABWELD.exe"
  Delete "$INSTDIR\TABWELDGUI.exe"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\TABWELD.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"

  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd
