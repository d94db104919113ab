// What AuthCode.cs gives, as "NAME VALUE" lines for csharp_test.py: its statuses and sizes, the
// library's version, and the code and the report, or the error each raised. Given the test
// vectors' file, also how many cases the derivation written in C# (its own MD5) agrees with, and
// whether the report's digest and code follow from its processor text by the same derivation.
using System;
using System.IO;
using System.Security.Cryptography;
using System.Text;
using System.Text.RegularExpressions;
using Authcode;

static class AuthCodeProbe
{
    // The digest and the code of a processor text, as a port in C# would make them.
    static string[] Derive(string processorText)
    {
        using (MD5 md5 = MD5.Create())
        {
            byte[] hash = md5.ComputeHash(Encoding.ASCII.GetBytes(processorText + "826194"));
            string digest = BitConverter.ToString(hash).Replace("-", "");
            return new string[] { digest, digest.Substring(8, 6) + "-" + digest.Substring(18, 6) };
        }
    }

    static string Member(string json, string key)
    {
        return Regex.Match(json, "\"" + key + "\":\"([^\"]*)\"").Groups[1].Value;
    }

    static int Main(string[] args)
    {
        if (args.Length > 0)
        {
            int agreed = 0, cases = 0;
            foreach (string line in File.ReadAllLines(args[0]))
            {
                if (line.Length == 0 || line.StartsWith("#")) continue;
                string[] fields = line.Split(' ');
                string[] derived = Derive(fields[0] == "-" ? "" : fields[0]);
                cases++;
                if (derived[0] == fields[1] && derived[1] == fields[2]) agreed++;
                else Console.WriteLine("vector-differs {0} {1} {2}", fields[0], derived[0], derived[1]);
            }
            Console.WriteLine("vectors {0}/{1}", agreed, cases);
            string report = AuthCode.MachineReportJson();
            string[] own = Derive(Member(report, "processor_text"));
            Console.WriteLine("report-follows {0}",
                              own[0] == Member(report, "digest") && own[1] == Member(report, "code"));
        }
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
