// What AuthCode.cs gives, as "NAME VALUE" lines for csharp_test.py: its statuses and sizes, the
// library's version, and the code and the report, or the error each raised.
using System;
using Authcode;

static class AuthCodeProbe
{
    static int Main()
    {
        foreach (Status status in Enum.GetValues(typeof(Status)))
            Console.WriteLine("status {0} {1}", status, (int)status);
        Console.WriteLine("size CodeSize {0}", AuthCode.CodeSize);
        Console.WriteLine("size JsonSize {0}", AuthCode.JsonSize);
        Console.WriteLine("version {0}", AuthCode.LibraryVersion());
        try
        {
            Console.WriteLine("code {0}", AuthCode.MachineCode());
        }
        catch (AuthCodeException e)
        {
            Console.WriteLine("code-error {0} {1} {2}", e.Status, e.Code, e.Message);
        }
        try
        {
            Console.WriteLine("json {0}", AuthCode.MachineReportJson());
        }
        catch (AuthCodeException e)
        {
            Console.WriteLine("json-error {0} {1}", e.Status, e.ReportJson);
        }
        return 0;
    }
}
