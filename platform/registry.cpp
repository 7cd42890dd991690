/*
 * Acts as an empty registry: nothing is ever found under HKEY_LOCAL_MACHINE, and any other key is
 * refused as an invalid handle.
 */
#include "platform/registry.h"

LONG RegOpenKeyExW(HKEY parent, const WCHAR*, DWORD, DWORD, HKEY*)
{
    return parent == HKEY_LOCAL_MACHINE ? ERROR_FILE_NOT_FOUND : ERROR_INVALID_HANDLE;
}

LONG RegQueryValueExW(HKEY key, const WCHAR*, DWORD*, DWORD*, BYTE*, DWORD*)
{
    return key == HKEY_LOCAL_MACHINE ? ERROR_FILE_NOT_FOUND : ERROR_INVALID_HANDLE;
}

LONG RegCloseKey(HKEY key)
{
    return key == HKEY_LOCAL_MACHINE ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}
