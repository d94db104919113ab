// AuthCode.cs: this computer's authentication code for the quotation interface service, from C#,
// over the C library of authcode.h (authcode.dll on Windows, libauthcode.so.1 on Linux). Add the
// file to the project; nothing else is needed.
//
//     string code = Authcode.AuthCode.MachineCode();        // "XXXXXX-XXXXXX"
//     string json = Authcode.AuthCode.MachineReportJson();  // as "authcode-cli --json" prints it
//
// Both throw AuthCodeException when no code can be made. The library is found by the name
// "authcode": on Windows put the authcode.dll of the program's bitness beside it; on Linux the
// name is libauthcode.so (libauthcode-dev), or map it to libauthcode.so.1 (Mono: a dllmap in the
// program's .config; .NET: NativeLibrary.SetDllImportResolver).
using System;
using System.Runtime.InteropServices;
using System.Text;

namespace Authcode
{
    // The statuses of authcode.h: 0 or above the code is there, below 0 an error.
    public enum Status
    {
        Ok = 0,
        NoProcessor = 1,
        ErrorDigest = -1,
        ErrorLibrary = -2,
        ErrorBuffer = -3,
        ErrorMemory = -4,
        ErrorArgument = -5,
    }

    // No code could be made. Code is the failed code "-" the window shows ("" when memory ran
    // out); ReportJson, for MachineReportJson, the report all the same (else null).
    public class AuthCodeException : Exception
    {
        public Status Status { get; private set; }
        public string Code { get; private set; }
        public string ReportJson { get; private set; }

        public AuthCodeException(Status status, string message, string code, string reportJson)
            : base(message)
        {
            Status = status;
            Code = code;
            ReportJson = reportJson;
        }
    }

    public static class AuthCode
    {
        // Sizes of authcode.h, each with its terminating zero byte.
        public const int CodeSize = 14;
        public const int JsonSize = 4096;

        const string Library = "authcode";

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        static extern int authcode_machine_code(byte[] code);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        static extern int authcode_machine_report_json(byte[] buffer, UIntPtr size, out UIntPtr length);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        static extern IntPtr authcode_version();

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        static extern IntPtr authcode_status_text(int status);

        // This computer's code, "XXXXXX-XXXXXX".
        public static string MachineCode()
        {
            byte[] buffer = new byte[CodeSize];
            int status = authcode_machine_code(buffer);
            string code = Text(buffer, Array.IndexOf(buffer, (byte)0));
            if (status < 0) throw Error(status, code, null);
            return code;
        }

        // The report of "authcode-cli --json" as its JSON text: the code, the processor text and
        // its groups, the digest, the digest service, the hypervisor.
        public static string MachineReportJson()
        {
            byte[] buffer = new byte[JsonSize];
            UIntPtr length;
            int status = authcode_machine_report_json(buffer, (UIntPtr)buffer.Length, out length);
            if (status == (int)Status.ErrorBuffer)
            {
                buffer = new byte[(int)length.ToUInt32()];
                status = authcode_machine_report_json(buffer, (UIntPtr)buffer.Length, out length);
            }
            if (status < 0 && length == UIntPtr.Zero) throw Error(status, "", null);
            string json = Text(buffer, (int)length.ToUInt32() - 1);
            if (status < 0) throw Error(status, "-", json);
            return json;
        }

        // The library's version, such as "1.0.0".
        public static string LibraryVersion()
        {
            return Marshal.PtrToStringAnsi(authcode_version());
        }

        static string Text(byte[] buffer, int length)
        {
            return Encoding.UTF8.GetString(buffer, 0, Math.Max(length, 0));
        }

        static AuthCodeException Error(int status, string code, string json)
        {
            string text = Marshal.PtrToStringAnsi(authcode_status_text(status));
            return new AuthCodeException((Status)status, text, code, json);
        }
    }
}
