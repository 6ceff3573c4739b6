; The Windows installer of Corvalin, built by scripts/package-windows.sh:
;   makensis -DVERSION=0.5 -DARCH=x86|x64 -DEXE=path -DCLI_EXE=path -DREADME=path
;            -DLICENSE=path -DICON=path -DOUTFILE=path -DWINDOWS_MINIMUM=6.0
;            "-DWINDOWS_MINIMUM_NAME=Windows Vista"
;            "-DCOPYRIGHT=Copyright (c) 2026 ..., MIT License" installer.nsi
; Installs Corvalin.exe and corvalin-cli.exe with its README and its licence
; (LICENSE.txt) under Program Files, with a Start-menu entry, on request (the
; components page, or /ADDTOPATH when silent) the folder on the user's PATH
; for corvalin-cli, and an uninstaller listed in
; Add/Remove Programs, and offers the program under "Open with" for video
; streams without taking any default association.
; Everything it writes, the uninstaller removes: a registry key it made is
; deleted once nothing of another program is left in it. On a Windows older
; than the program needs it says so and stops before writing anything.
; The same inputs (with the same file times) give the same bytes.
Unicode true
!macro Require NAME
  !ifndef ${NAME}
    !error "installer.nsi: -D${NAME}=... is missing"
  !endif
!macroend
!insertmacro Require VERSION
!insertmacro Require ARCH
!insertmacro Require EXE
!insertmacro Require CLI_EXE
!insertmacro Require README
!insertmacro Require LICENSE
!insertmacro Require ICON
!insertmacro Require OUTFILE
!insertmacro Require WINDOWS_MINIMUM
!insertmacro Require WINDOWS_MINIMUM_NAME
!insertmacro Require COPYRIGHT

!define APP Corvalin
!define PROGID "Corvalin.VideoStream"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APP}"
!define APP_KEY "Software\Classes\Applications\${APP}.exe"

!if ${ARCH} == x64
  Target amd64-unicode
  InstallDir "$PROGRAMFILES64\${APP}"
!else
  Target x86-unicode
  InstallDir "$PROGRAMFILES\${APP}"
!endif

Name "${APP} ${VERSION}"
OutFile "${OUTFILE}"
RequestExecutionLevel admin
SetCompressor /SOLID lzma
ManifestDPIAware true
BrandingText "${APP} ${VERSION}"

VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=1033 ProductName "${APP}"
VIAddVersionKey /LANG=1033 ProductVersion "${VERSION}"
VIAddVersionKey /LANG=1033 FileVersion "${VERSION}"
VIAddVersionKey /LANG=1033 FileDescription "${APP} ${VERSION} setup"
VIAddVersionKey /LANG=1033 CompanyName "The Corvalin developers"
VIAddVersionKey /LANG=1033 LegalCopyright "${COPYRIGHT}"

!include "MUI2.nsh"
!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\${APP}.exe"
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; The one list of the extensions offered under "Open with".
!macro VideoExtensions DO
  !insertmacro ${DO} .mp4
  !insertmacro ${DO} .mkv
  !insertmacro ${DO} .ts
  !insertmacro ${DO} .m2ts
  !insertmacro ${DO} .avi
  !insertmacro ${DO} .mov
  !insertmacro ${DO} .webm
  !insertmacro ${DO} .264
  !insertmacro ${DO} .h264
  !insertmacro ${DO} .265
  !insertmacro ${DO} .h265
  !insertmacro ${DO} .hevc
!macroend
!macro OfferFor EXT
  WriteRegStr HKLM "${APP_KEY}\SupportedTypes" "${EXT}" ""
  WriteRegStr HKLM "Software\Classes\${EXT}\OpenWithProgids" "${PROGID}" ""
!macroend
; The keys go too when they held only Corvalin's entry; /ifempty keeps a key
; that still has a subkey or a value (another program's, the default one).
!macro WithdrawFrom EXT
  DeleteRegValue HKLM "Software\Classes\${EXT}\OpenWithProgids" "${PROGID}"
  DeleteRegKey /ifempty HKLM "Software\Classes\${EXT}\OpenWithProgids"
  DeleteRegKey /ifempty HKLM "Software\Classes\${EXT}"
!macroend

; Tells Explorer that the "Open with" lists changed.
!define SHCNE_ASSOCCHANGED 0x08000000
!macro NotifyShell
  System::Call 'shell32::SHChangeNotify(i ${SHCNE_ASSOCCHANGED}, i 0, p 0, p 0)'
!macroend

!include "WinVer.nsh"
!include "FileFunc.nsh"
!include "StrFunc.nsh"
${StrStr}
${UnStrRep}
!searchparse "${WINDOWS_MINIMUM}" "" MINIMUM_MAJOR "." MINIMUM_MINOR

Function .onInit
  ${WinVerGetMajor} $0
  ${WinVerGetMinor} $1
  StrCpy $2 0
  ${If} $0 < ${MINIMUM_MAJOR}
    StrCpy $2 1
  ${ElseIf} $0 = ${MINIMUM_MAJOR}
  ${AndIf} $1 < ${MINIMUM_MINOR}
    StrCpy $2 1
  ${EndIf}
  ${If} $2 = 1
    MessageBox MB_ICONSTOP|MB_OK "${APP} ${VERSION} needs ${WINDOWS_MINIMUM_NAME} or later." /SD IDOK
    Abort
  ${EndIf}
  Call SelectPathFromCommandLine
  SetShellVarContext all
!if ${ARCH} == x64
  SetRegView 64
!endif
FunctionEnd

Function un.onInit
  SetShellVarContext all
!if ${ARCH} == x64
  SetRegView 64
!endif
FunctionEnd

Section "Corvalin"
  SetOutPath "$INSTDIR"
  File "/oname=${APP}.exe" "${EXE}"
  File "/oname=corvalin-cli.exe" "${CLI_EXE}"
  File "/oname=README.txt" "${README}"
  File "/oname=LICENSE.txt" "${LICENSE}"
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  CreateShortcut "$SMPROGRAMS\${APP}.lnk" "$INSTDIR\${APP}.exe"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${APP}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Comments" "Needs ${WINDOWS_MINIMUM_NAME} or later"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "The Corvalin developers"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${APP}.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  SectionGetSize 0 $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0

  ; "Open with": the program's own entry with the types it reads, and a
  ; ProgID listed beside each extension's current default.
  WriteRegStr HKLM "${APP_KEY}" "FriendlyAppName" "${APP}"
  WriteRegStr HKLM "${APP_KEY}\shell\open\command" "" '"$INSTDIR\${APP}.exe" "%1"'
  WriteRegStr HKLM "Software\Classes\${PROGID}" "" "Video stream (${APP})"
  WriteRegStr HKLM "Software\Classes\${PROGID}\DefaultIcon" "" "$INSTDIR\${APP}.exe,0"
  WriteRegStr HKLM "Software\Classes\${PROGID}\shell\open\command" "" '"$INSTDIR\${APP}.exe" "%1"'
  !insertmacro VideoExtensions OfferFor
  !insertmacro NotifyShell
SectionEnd

; corvalin-cli from any console or script: the folder at the end of the
; user's own PATH, once; the uninstaller takes it out again.
Section /o "Add corvalin-cli to my PATH" SEC_PATH
  ReadRegStr $0 HKCU "Environment" "Path"
  ${StrStr} $1 ";$0;" ";$INSTDIR;"
  ${If} $1 == ""
    ${If} $0 == ""
      StrCpy $0 "$INSTDIR"
    ${Else}
      StrCpy $0 "$0;$INSTDIR"
    ${EndIf}
    WriteRegExpandStr HKCU "Environment" "Path" "$0"
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "AddedToPath" 1
    SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=5000
  ${EndIf}
SectionEnd

; A silent install adds the folder to the PATH when asked with /ADDTOPATH.
Function SelectPathFromCommandLine
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/ADDTOPATH" $1
  ${IfNot} ${Errors}
    SectionSetFlags ${SEC_PATH} ${SF_SELECTED}
  ${EndIf}
FunctionEnd

Section "Uninstall"
  ReadRegDWORD $0 HKLM "${UNINSTALL_KEY}" "AddedToPath"
  ${If} $0 = 1
    ReadRegStr $0 HKCU "Environment" "Path"
    ${UnStrRep} $0 ";$0;" ";$INSTDIR;" ";"
    ; Without the separators put round it above.
    StrCpy $0 $0 "" 1
    StrCpy $0 $0 -1
    ${If} $0 == ""
      DeleteRegValue HKCU "Environment" "Path"
    ${Else}
      WriteRegExpandStr HKCU "Environment" "Path" "$0"
    ${EndIf}
    SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=5000
  ${EndIf}
  Delete "$INSTDIR\${APP}.exe"
  Delete "$INSTDIR\corvalin-cli.exe"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\${APP}.lnk"

  !insertmacro VideoExtensions WithdrawFrom
  DeleteRegKey HKLM "Software\Classes\${PROGID}"
  DeleteRegKey HKLM "${APP_KEY}"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  !insertmacro NotifyShell
SectionEnd
